// The layout constants of the text report: line width, frame characters, row lead and cell end.
#pragma once

#include <cstdint>

namespace NTextLayout {

// Characters of a full-width line; a percent of the line is twice its number.
constexpr std::int32_t kLineWidth = 200;
// A section heading's underline is as long as the border of a full-width table.
constexpr std::int32_t kUnderlineLength = kLineWidth + 2;

constexpr char kBorderCorner = '+';
constexpr char kRuleEnd = '|';
constexpr char kStretch = '-';
constexpr char kUnderline = '=';
constexpr char kFill = ' ';
constexpr char kLineEnd = '\n';

// A row line starts with the lead; every cell ends with the cell end.
constexpr char kRowLead[] = "| ";
constexpr char kCellEnd[] = " |";
// A section title is indented by one space, a sub-section heading by two.
constexpr char kTitleIndent[] = " ";
constexpr char kSubsectionIndent[] = "  ";
// What a recorded column without text shows on a continuation line.
constexpr char kBlankCell[] = " ";

// Control characters of cell texts: a tab prints as a space, a vertical tab (the middle of the
// line-break separator " \v ") and a line feed start a new line of the cell.
constexpr char kTab = '\t';
constexpr char kVerticalTab = '\v';
constexpr char kLineFeed = '\n';

}  // namespace NTextLayout
