// The width rules of the text report: how percents become table, column and cell widths.
#pragma once

#include <cstdint>

namespace NTextLayout {

// The table widths are percents of the page width: 200 characters unless the host asks for
// another. On a page of 200 each is twice its percent.

// BeginTable: percent x pageWidth / 100.0, truncated toward zero.
std::int32_t TableWidth(std::int32_t percent, std::int32_t pageWidth);
// BeginNameValueTable: the same, percent x pageWidth / 100.0 truncated toward zero.
std::int32_t NameValueTableWidth(std::int32_t percent, std::int32_t pageWidth);
// BeginNameValueTable: (tableWidth / 100.0) x percent, in that order, truncated toward zero.
std::int32_t NameColumnWidth(std::int32_t tableWidth, std::int32_t percent);
// BeginFixedWidthTable: percent x pageWidth / 100 in integer arithmetic.
std::int32_t FixedTableWidth(std::int32_t percent, std::int32_t pageWidth);
// A section heading's underline: as long as the border of a full-width table, pageWidth + 2.
std::int32_t UnderlineLength(std::int32_t pageWidth);

// A value cell of a column table: (tableWidth / 100.0) x percent - 2.0, truncated toward zero.
std::int32_t ColumnCellWidth(std::int32_t tableWidth, std::int32_t percent);
// A value cell of a name/value table: tableWidth - nameColumnWidth - 4.
std::int32_t NameValueCellWidth(std::int32_t tableWidth, std::int32_t nameColumnWidth);
// A cell of WriteTable: tableWidth x percent / 100 - 2 in integer arithmetic.
std::int32_t GridCellWidth(std::int32_t tableWidth, std::int32_t percent);

// The number of "-" of a border or rule: the table width, a negative one drawn as 0.
std::int32_t FrameStretch(std::int32_t tableWidth);

}  // namespace NTextLayout
