// Switches of the report library's fill and cut for tests: the character PadString fills with and
// the columns TruncString keeps back, so that a test can see which fills and cuts of a report are
// the library's. Both are off (a space, no columns) unless a test sets them. And the number of
// percent texts ConvertPercent has converted, so that a test can see how often a writer asks.
#pragma once

#include <cstdint>

#include "host/visibility.h"

namespace NStringLayoutProbe {

HOST_API void SetFill(char fill);
HOST_API void SetCutShortfall(std::int32_t columns);
HOST_API std::uint64_t PercentConversions();

}  // namespace NStringLayoutProbe
