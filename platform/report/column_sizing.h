// Column percents chosen from what the columns hold, before a column table starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NColumnSizing {

// What one column holds, in characters. The report library breaks a cell's text at word
// boundaries: a line of several words stands within the writer's cut (the width less 3), while a
// word on a line of its own may fill the whole cell. A text it does not break (a label, a sensor
// reading) must stand within the cut.
struct TColumnContent {
  std::size_t widestLine = 0;  // the widest paragraph of several words, or text not broken
  std::size_t widestWord = 0;  // the widest word it must keep whole
  bool broken = true;          // false: widestWord is held to the cut as well
  // The header label, whose lines the writer pads without a cut, so that they may fill the whole
  // cell: as wide as it is, and its widest word when it stands on several lines.
  std::size_t labelLine = 0;
  std::size_t labelWord = 0;
};

// How the writer turns a column's percent into its cell: a column table's rule (in double
// precision) or WriteTable's (in integers).
enum class TCellRule { Column, Grid };

// The percents a column asks for in a table of one width, from which its table and its share of
// it are chosen: made once for a table whose columns are grouped first and then sized.
struct TColumnPercents {
  std::int32_t line = 0;       // its lines and its label unbroken
  std::int32_t word = 0;       // its words and its label's words whole
  std::int32_t shortLine = 0;  // a short value on one line
};
std::vector<TColumnPercents> PercentsOf(const std::vector<TColumnContent>& columns, std::int32_t tableWidth,
                                        TCellRule rule = TCellRule::Column);

// Percents of the table for the columns of a table tableWidth characters wide, adding up to 100:
// each column as wide as its lines and words need to stand unbroken; when they do not all fit,
// the columns with the most room to give wrap first, down to their widest word but keeping a
// short value (10 characters) on one line, then down to their widest word, and only then below
// it; what is left over is shared in proportion to need.
// The same contents give the same percents.
std::vector<std::int32_t> ChoosePercents(const std::vector<TColumnContent>& columns, std::int32_t tableWidth,
                                         TCellRule rule = TCellRule::Column);
// The same of the percents the columns ask for.
std::vector<std::int32_t> ChoosePercents(const std::vector<TColumnPercents>& columns);

// The narrowest percent at which the column's lines and words stand unbroken.
std::int32_t NeededPercent(const TColumnContent& column, std::int32_t tableWidth, TCellRule rule = TCellRule::Column);

// The columns, by index, in the tables they are shown in: one table of them all when their words
// fit the table whole and their short values on one line, else as few tables as keep them so,
// each led by the first column,
// which names the row, and holding the columns after it in their order. From the last, a table
// of one column beside the first takes the last column of the table before it, where that one
// keeps two and they fit, and a table goes on taking them while the one before it wraps its
// values and it holds them unwrapped. Only a column too wide
// for a table beside the first one stands alone with it, and is then cut.
std::vector<std::vector<std::size_t>> GroupsThatFit(const std::vector<TColumnContent>& columns,
                                                    std::int32_t tableWidth, TCellRule rule = TCellRule::Column);
// The same of the percents the columns ask for.
std::vector<std::vector<std::size_t>> GroupsThatFit(const std::vector<TColumnPercents>& columns);

}  // namespace NColumnSizing
