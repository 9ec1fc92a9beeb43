// The width rules, with the worked widths of a full-width and a 130-character table, and the
// table widths on pages other than 200.
#include <gtest/gtest.h>

#include <vector>

#include "writer/width_rules.h"

namespace {

using namespace NTextLayout;

// Both cell tests fill these rows by position, so swapping two fields still compiles but feeds the
// wrong numbers to the rule.
struct TWidthCase {
  int tableWidth;
  int percent;
  // Not held at zero: 0 percent of any table here leaves -2.
  int width;
};

// The share of the table less 2, with the fraction dropped only after the subtraction: 25% of 130
// is 32.5, less 2 is 30.5, so 30.
TEST(WidthRulesTest, ColumnCellWidthsOfWorkedTables) {
  const std::vector<TWidthCase> cases = {
      {200, 20, 38}, {200, 30, 58}, {200, 50, 98}, {200, 33, 64}, {200, 34, 66},
      {130, 25, 30}, {130, 50, 63}, {200, 0, -2},  {200, 100, 198}, {0, 50, -2},
      {130, 1, 0},   // 1.3 - 2.0 = -0.7 truncates toward zero
  };
  for (const TWidthCase& cell : cases) {
    EXPECT_EQ(ColumnCellWidth(cell.tableWidth, cell.percent), cell.width)
        << cell.percent << "% of " << cell.tableWidth;
  }
}

// Here the fraction goes before the 2 is taken off: 1% of 130 becomes 1, then -1, where the column
// rule gives 0.
TEST(WidthRulesTest, GridCellWidthsUseIntegerArithmetic) {
  const std::vector<TWidthCase> cases = {
      {200, 20, 38}, {200, 1, 0}, {130, 25, 30}, {130, 50, 63}, {130, 1, -1}, {20, 100, 18}, {200, 0, -2},
  };
  for (const TWidthCase& cell : cases) {
    EXPECT_EQ(GridCellWidth(cell.tableWidth, cell.percent), cell.width) << cell.percent << "% of " << cell.tableWidth;
  }
}

TEST(WidthRulesTest, NameValueTables) {
  EXPECT_EQ(NameValueTableWidth(100, 200), 200);
  EXPECT_EQ(NameColumnWidth(200, 30), 60);
  EXPECT_EQ(NameValueTableWidth(50, 200), 100);
  EXPECT_EQ(NameColumnWidth(100, 33), 33);
  // The two rules chain: 65% of a 200 page is 130, and the name column then takes its percent of
  // that 130, not of the page.
  EXPECT_EQ(NameValueTableWidth(65, 200), 130);
  EXPECT_EQ(NameColumnWidth(130, 25), 32);  // 32.5
  EXPECT_EQ(NameColumnWidth(200, 0), 0);
  // Takes the name column's width in characters, not its percent: 200 - 60 leaves 140, and the
  // cell gets 4 less.
  EXPECT_EQ(NameValueCellWidth(200, 60), 136);
}

// The three table widths of one percent on one page; the heading underline of that page.
struct TPageCase {
  int percent;
  int pageWidth;
  int tableWidth;  // BeginTable and BeginNameValueTable
  int fixedWidth;  // BeginFixedWidthTable
};

TEST(WidthRulesTest, TableWidthsArePercentsOfThePage) {
  const std::vector<TPageCase> cases = {
      {100, 200, 200, 200}, {0, 200, 0, 0},     {-5, 200, -10, -10}, {65, 200, 130, 130},
      {100, 80, 80, 80},    {100, 120, 120, 120}, {100, 60, 60, 60},
      {65, 120, 78, 78},    // whole, though 1.2 has no exact double
      {33, 120, 39, 39},    // 39.6
      {50, 79, 39, 39},     // 39.5
      {-3, 120, -3, -3},    // -3.6 truncates toward zero in both rules
      {1, 80, 0, 0},        // 0.8
  };
  for (const TPageCase& page : cases) {
    EXPECT_EQ(TableWidth(page.percent, page.pageWidth), page.tableWidth) << page.percent << "% of " << page.pageWidth;
    // Shares the expected field with TableWidth, so a row cannot give these two rules different
    // widths.
    EXPECT_EQ(NameValueTableWidth(page.percent, page.pageWidth), page.tableWidth)
        << page.percent << "% of " << page.pageWidth;
    EXPECT_EQ(FixedTableWidth(page.percent, page.pageWidth), page.fixedWidth)
        << page.percent << "% of " << page.pageWidth;
  }
}

TEST(WidthRulesTest, UnderlineIsTheFullTablesBorder) {
  EXPECT_EQ(UnderlineLength(200), 202);
  EXPECT_EQ(UnderlineLength(120), 122);
  EXPECT_EQ(UnderlineLength(60), 62);
}

// A negative percent yields a negative table width, as -5% of 200 gives -10; the frame stretches
// by 0 instead.
TEST(WidthRulesTest, NegativeTableDrawsAsZero) {
  EXPECT_EQ(FrameStretch(-10), 0);
  EXPECT_EQ(FrameStretch(0), 0);
  EXPECT_EQ(FrameStretch(130), 130);
}

// 2000000000% of 200 is 4000000000, past the int range, so the result stops at the nearest limit
// instead of wrapping.
TEST(WidthRulesTest, HugePercentsStayInRange) {
  EXPECT_EQ(TableWidth(2000000000, 200), 2147483647);
  EXPECT_EQ(FixedTableWidth(2000000000, 200), 2147483647);
  EXPECT_EQ(GridCellWidth(2000000000, 2000000000), 2147483647);
  // The lowest int is spelled as a subtraction because 2147483648 alone does not fit a 32-bit int.
  EXPECT_EQ(ColumnCellWidth(-2000000000, 2000000000), -2147483647 - 1);
}

}  // namespace
