// The page width of the report a writer is writing, as the report library's own layout sees it:
// the cells it breaks and the columns it sizes are for the lines the writer will lay out.
#pragma once

#include <cstdint>

#include "writer/writer.h"

namespace NPageWidthScope {

// The page width of the writer's report; 200 when no report of it is under way.
std::int32_t Of(const TWriter& writer);

// Holds the writer's page width for the lifetime of this object.
class TScope {
 public:
  TScope(const TWriter& writer, std::int32_t pageWidth);
  ~TScope();
  TScope(const TScope&) = delete;
  TScope& operator=(const TScope&) = delete;

 private:
  const TWriter* writer;
};

}  // namespace NPageWidthScope
