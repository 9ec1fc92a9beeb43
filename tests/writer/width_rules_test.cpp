// The width rules, with the worked widths of a full-width and a 130-character table.
#include <gtest/gtest.h>

#include <vector>

#include "writer/width_rules.h"

namespace {

using namespace NTextLayout;

struct TWidthCase {
  int tableWidth;
  int percent;
  int width;
};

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

TEST(WidthRulesTest, GridCellWidthsUseIntegerArithmetic) {
  const std::vector<TWidthCase> cases = {
      {200, 20, 38}, {200, 1, 0}, {130, 25, 30}, {130, 50, 63}, {130, 1, -1}, {20, 100, 18}, {200, 0, -2},
  };
  for (const TWidthCase& cell : cases) {
    EXPECT_EQ(GridCellWidth(cell.tableWidth, cell.percent), cell.width) << cell.percent << "% of " << cell.tableWidth;
  }
}

TEST(WidthRulesTest, NameValueTables) {
  EXPECT_EQ(NameValueTableWidth(100), 200);
  EXPECT_EQ(NameColumnWidth(200, 30), 60);
  EXPECT_EQ(NameValueTableWidth(50), 100);
  EXPECT_EQ(NameColumnWidth(100, 33), 33);
  EXPECT_EQ(NameValueTableWidth(65), 130);
  EXPECT_EQ(NameColumnWidth(130, 25), 32);  // 32.5
  EXPECT_EQ(NameColumnWidth(200, 0), 0);
  EXPECT_EQ(NameValueCellWidth(200, 60), 136);
}

TEST(WidthRulesTest, TableWidths) {
  EXPECT_EQ(TableWidth(100), 200);
  EXPECT_EQ(TableWidth(0), 0);
  EXPECT_EQ(TableWidth(-5), -10);
  EXPECT_EQ(FixedTableWidth(65), 130);
  EXPECT_EQ(FixedTableWidth(-3), -6);
}

TEST(WidthRulesTest, NegativeTableDrawsAsZero) {
  EXPECT_EQ(FrameStretch(-10), 0);
  EXPECT_EQ(FrameStretch(0), 0);
  EXPECT_EQ(FrameStretch(130), 130);
}

TEST(WidthRulesTest, HugePercentsStayInRange) {
  EXPECT_EQ(TableWidth(2000000000), 2147483647);
  EXPECT_EQ(GridCellWidth(2000000000, 2000000000), 2147483647);
  EXPECT_EQ(ColumnCellWidth(-2000000000, 2000000000), -2147483647 - 1);
}

}  // namespace
