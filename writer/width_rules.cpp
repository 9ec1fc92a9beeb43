// The width rules. Products are formed in 64 bits and brought back into the 32-bit range, so a
// silly percent gives a silly width instead of undefined arithmetic.
#include "writer/width_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NTextLayout {
namespace {

std::int32_t Clamp(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Truncation toward zero of a double, held inside the 32-bit range.
std::int32_t Truncate(double value) {
  const double whole = std::trunc(value);
  if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(whole);
}

// A percent of the page: the product is formed whole and divided once, so that a width that
// comes out whole (65 percent of 120 is 78) is not truncated to one less by the rounding of 1.2.
// On a page of 200 this is percent x 2.0 exactly.
std::int32_t PercentOfPage(std::int32_t percent, std::int32_t pageWidth) {
  return Truncate(static_cast<double>(std::int64_t{percent} * pageWidth) / 100.0);
}

}  // namespace

std::int32_t TableWidth(std::int32_t percent, std::int32_t pageWidth) { return PercentOfPage(percent, pageWidth); }

std::int32_t NameValueTableWidth(std::int32_t percent, std::int32_t pageWidth) {
  return PercentOfPage(percent, pageWidth);
}

std::int32_t NameColumnWidth(std::int32_t tableWidth, std::int32_t percent) {
  return Truncate((tableWidth / 100.0) * percent);
}

std::int32_t FixedTableWidth(std::int32_t percent, std::int32_t pageWidth) {
  return Clamp(std::int64_t{percent} * pageWidth / 100);
}

std::int32_t UnderlineLength(std::int32_t pageWidth) { return Clamp(std::int64_t{pageWidth} + 2); }

std::int32_t ColumnCellWidth(std::int32_t tableWidth, std::int32_t percent) {
  return Truncate((tableWidth / 100.0) * percent - 2.0);
}

std::int32_t NameValueCellWidth(std::int32_t tableWidth, std::int32_t nameColumnWidth) {
  return Clamp(std::int64_t{tableWidth} - nameColumnWidth - 4);
}

std::int32_t GridCellWidth(std::int32_t tableWidth, std::int32_t percent) {
  return Clamp(std::int64_t{tableWidth} * percent / 100 - 2);
}

std::int32_t FrameStretch(std::int32_t tableWidth) { return std::max<std::int32_t>(tableWidth, 0); }

}  // namespace NTextLayout
