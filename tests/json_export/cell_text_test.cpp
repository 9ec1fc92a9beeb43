// The shown text of a cell: the lines the text writer lays out in it, without the fill.
#include <gtest/gtest.h>

#include <string>

#include "json_export/cell_text.h"

namespace {

struct TCellCase {
  const char* name;
  std::string text;
  std::string shown;
  std::string firstLine;
  std::string oneLine;
};

class CellText : public testing::TestWithParam<TCellCase> {};

TEST_P(CellText, ShowsTheLinesOfTheCell) {
  const TCellCase& c = GetParam();
  EXPECT_EQ(NCellText::Shown(c.text), c.shown);
  EXPECT_EQ(NCellText::FirstLine(c.text), c.firstLine);
  EXPECT_EQ(NCellText::OneLine(c.text), c.oneLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellText,
    testing::Values(
        TCellCase{"OneLine", "480 GB", "480 GB", "480 GB", "480 GB"},
        TCellCase{"Empty", "", "", "", ""},
        // The array join " \v ": the break's hidden space goes, the blank before it too.
        TCellCase{"ArrayElements", "md0 \v md1 \v md2", "md0\nmd1\nmd2", "md0", "md0 md1 md2"},
        // A break of a word-broken cell, "\v " where a space was.
        TCellCase{"WordBreak", "Mitigation;\v Clear CPU", "Mitigation;\nClear CPU", "Mitigation;", "Mitigation; Clear CPU"},
        TCellCase{"LineFeedOfTheValue", "first\nsecond", "first\nsecond", "first", "first second"},
        TCellCase{"TabIsASpace", "a\tb", "a b", "a b", "a b"},
        TCellCase{"BlanksAroundLinesGo", "  padded  \v   next  ", "padded\nnext", "padded", "padded next"},
        TCellCase{"EmptyLinesAtTheEndsGo", "\v \v a \v \v b \v ", "a\n\nb", "", "a b"},
        TCellCase{"VerticalTabAtTheEnd", "a\v", "a", "a", "a"}),
    [](const testing::TestParamInfo<TCellCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
