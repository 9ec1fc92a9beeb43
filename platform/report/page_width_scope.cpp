// The page width of each writer's report under way.
#include "platform/report/page_width_scope.h"

#include <map>
#include <mutex>

#include "host/page_width.h"

namespace NPageWidthScope {

namespace {

// Writers of different threads may write at once; each has its own entry.
std::mutex guard;
std::map<const TWriter*, std::int32_t>& Widths() {
  static std::map<const TWriter*, std::int32_t> widths;
  return widths;
}

}  // namespace

std::int32_t Of(const TWriter& writer) {
  const std::lock_guard<std::mutex> lock(guard);
  const auto found = Widths().find(&writer);
  return found == Widths().end() ? NPageWidth::kDefault : found->second;
}

TScope::TScope(const TWriter& scopeWriter, std::int32_t pageWidth) : writer(&scopeWriter) {
  const std::lock_guard<std::mutex> lock(guard);
  Widths()[writer] = pageWidth;
}

TScope::~TScope() {
  const std::lock_guard<std::mutex> lock(guard);
  Widths().erase(writer);
}

}  // namespace NPageWidthScope
