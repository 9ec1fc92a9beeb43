// Switches of the report library's fill and cut for tests: the character PadString fills with and
// the columns TruncString keeps back, so that a test can see which fills and cuts of a report are
// the library's. Both are off (a space, no columns) unless a test sets them.
#pragma once

#include <cstdint>

#include "host/visibility.h"

namespace NStringLayoutProbe {

HOST_API void SetFill(char fill);
HOST_API void SetCutShortfall(std::int32_t columns);

}  // namespace NStringLayoutProbe
