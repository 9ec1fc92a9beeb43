// The layout constants of the text report: frame texts, row lead and cell end, the
// separators of cell texts, and the values of tableMode.
#pragma once

#include <cstdint>

namespace NTextLayout {

// tableMode: a name/value table is open from BeginNameValueTable to EndTable; any other table
// (or none) is a column table.
constexpr std::int32_t kColumnTableMode = 0;
constexpr std::int32_t kNameValueTableMode = 1;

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

// The texts between array elements: the in-cell line break (the row's split ends a line at the
// vertical tab and resumes two characters after it), and the other separators of a column.
constexpr char kLineBreakSeparator[] = {' ', kVerticalTab, ' ', '\0'};
constexpr char kCommaSeparator[] = ", ";
constexpr char kSpaceSeparator[] = " ";
constexpr char kDashSeparator[] = "-";
// Array elements of a name/value or collection cell are joined by a bare comma.
constexpr char kBareCommaSeparator[] = ",";

// A collection sample's groups of fields: what stands in front of the second and the third.
constexpr char kSecondGroupLead[] = " = ";
constexpr char kThirdGroupLead[] = " ";

}  // namespace NTextLayout
