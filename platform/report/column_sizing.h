// Column percents chosen from what the columns hold, before a column table starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NColumnSizing {

// What one column holds, in characters: its widest line unbroken (label included) and the
// widest word it must keep whole.
struct TColumnContent {
  std::size_t widestLine = 0;
  std::size_t widestWord = 0;
};

// Percents of the table for the columns of a table of tablePercent of the line, adding up to 100:
// each column as wide as its widest line needs to stand uncut (the writer keeps the cell's width
// less 3); when they do not all fit, the columns with the most room to give wrap first, down to
// their widest word, and only then below it; what is left over is shared in proportion to need.
// The same contents give the same percents.
std::vector<std::int32_t> ChoosePercents(const std::vector<TColumnContent>& columns, std::int32_t tablePercent);

}  // namespace NColumnSizing
