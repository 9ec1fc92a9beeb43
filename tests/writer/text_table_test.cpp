// WriteTable: whole tables from grids, their passes, shapes, rules and refused grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/status.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

using TableTest = LayoutTest;

// 22 percent of 200 is 44, half of that 22, less 2 gives cells of 20, cut at 17. The 40 letters
// take three passes of 17, 17 and 6. A recorded cell would write everything after the first cut in
// one piece; here the cut applies on every pass.
TEST_F(TableTest, LongCellWrapsInPiecesOfTheCut) {
  TGrid grid(1, 2, {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", "b"}, {50, 50});
  grid.table.widthPercent = 22;  // 44: cells of 20
  writer.WriteTable(grid.table);
  const std::string border = "+" + Dashes(44) + "+";
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({border, "| abcdefghijklmnopq    |b                    |",
                             "| rstuvwxyzABCDEFGH    |                     |",
                             "| IJKLMN               |                     |", border, ""}),
                      FileText());
  // WriteTable takes each pass off the front of the caller's own cell texts, so the grid is empty
  // afterwards. A grid to be printed twice has to be copied first.
  for (const TReportTable::TCell& cell : grid.cells) EXPECT_EQ(cell.text, "");
  EXPECT_EQ(writer.tableWidth, 44);
  EXPECT_EQ(writer.tableMode, 0);
}

TEST_F(TableTest, BreaksTabsAndLineFeedsInPasses) {
  // The first cell needs three passes and the second two, so the second is blank on the last line.
  // The tab is written as a space, while the line feed ends the pass.
  TGrid grid(1, 2, {"A \v B \v C", "x\ty\nz"}, {50, 50});
  grid.table.widthPercent = 10;  // cells of 8
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+--------------------+", "| A        |x y      |", "| B        |z        |",
                             "| C        |         |", "+--------------------+", ""}),
                      FileText());
}

// The grid is stored as two rows, a b c and d e f, and printed as three rows of two. The column
// percents belong to the printed columns, so two of them are enough for three stored ones.
TEST_F(TableTest, TransposedGridPrintsStoredColumnsAsRows) {
  TGrid grid(2, 3, {"a", "b", "c", "d", "e", "f"}, {50, 50});
  grid.table.widthPercent = 10;
  grid.table.transposed = true;
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+--------------------+", "| a        |d        |", "| b        |e        |",
                             "| c        |f        |", "+--------------------+", ""}),
                      FileText());
}

TEST_F(TableTest, RuleFollowsTheFirstRowOnly) {
  // The second row takes two lines, which shows that the rule comes once after the first row and
  // not after each line or each later row.
  TGrid grid(3, 1, {"h", "1 \v 2", "3"}, {100});
  grid.table.widthPercent = 5;  // 10: cells of 8
  grid.table.ruleAfterFirstRow = true;
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+----------+", "| h        |", "|----------|", "| 1        |", "| 2        |",
                             "| 3        |", "+----------+", ""}),
                      FileText());
}

// With no first row there is nothing for the rule to follow, so the two borders meet. The empty
// list of percents is accepted here although the grid names two columns.
TEST_F(TableTest, RuleWithoutRowsIsNotWritten) {
  TGrid grid(0, 2, {}, {});
  grid.table.widthPercent = 5;
  grid.table.ruleAfterFirstRow = true;
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText, Lines({"+----------+", "+----------+", ""}), FileText());
}

// A column of 1 percent of 200 has width 0; each pass still takes a character of its text.
TEST_F(TableTest, ZeroWidthColumnStillConsumesItsText) {
  // The cells are 200 x 1 / 100 - 2 = 0 and 200 x 99 / 100 - 2 = 196 wide. If a pass took nothing
  // from the narrow cell, its text would never be used up and the table would never end.
  TGrid grid(1, 2, {"abc", "x"}, {1, 99});
  writer.WriteTable(grid.table);
  const std::string border = "+" + Dashes(200) + "+";
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({border, "| a |x" + Spaces(195) + " |", "| b |" + Spaces(196) + " |",
                             "| c |" + Spaces(196) + " |", border, ""}),
                      FileText());
}

// 20 x -10 / 100 - 2 gives a width of -4. It must add no padding, and each pass must still take
// one character so that the loop ends.
TEST_F(TableTest, NegativeWidthColumnStillConsumesItsText) {
  TGrid grid(1, 1, {"ab"}, {-10});
  grid.table.widthPercent = 10;
  writer.WriteTable(grid.table);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+--------------------+", "| a |", "| b |", "+--------------------+", ""}), FileText());
}

TEST_F(TableTest, TooFewColumnPercentsAreRefusedBeforeAnythingIsWritten) {
  TRecordingLogger logger;
  TGrid grid(1, 3, {"a", "b", "c"}, {50, 50});
  try {
    writer.WriteTable(grid.table);
    FAIL() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::InvalidArgument);
  }
  EXPECT_EQ(logger.messages, std::vector<std::string>{"TEXT: table has 2 column percents for 3 columns"});
  EXPECT_EQ(FileText(), "");
  // The cell still has its text: the percents are checked before the border is written and before
  // any cell is consumed, so a refused grid reaches the caller unchanged.
  EXPECT_EQ(grid.cells[0].text, "a");
}

TEST_F(TableTest, GridNarrowerThanItsColumnsIsRefused) {
  TRecordingLogger logger;
  TGrid grid(2, 2, {"a", "b", "c", "d"}, {50, 50});
  // With a step of one cell between rows of two columns, the second row would begin inside the
  // first. Such a grid is refused before the top border.
  grid.table.cellStride = 1;
  EXPECT_THROW(writer.WriteTable(grid.table), NORXNXA20::TNXAException);
  EXPECT_EQ(FileText(), "");
}

// WriteTable opens, starts rows, rules and closes through the writer's virtual operations.
class TCallLoggingWriter : public TLayoutWriter {
 public:
  void BeginFixedWidthTable(std::int32_t widthPercent, bool flag) override {
    // The call is noted before it is passed on, so the list keeps the order in which the
    // operations were started.
    calls.push_back("BeginFixedWidthTable " + std::to_string(widthPercent) + (flag ? " true" : " false"));
    // The qualified name calls the base version directly. An unqualified call would come back to
    // this override without end.
    TLayoutWriter::BeginFixedWidthTable(widthPercent, flag);
  }
  void BeginTableRow(const bool& flag) override {
    calls.push_back(flag ? "BeginTableRow true" : "BeginTableRow false");
    TLayoutWriter::BeginTableRow(flag);
  }
  void WriteTableRule() override {
    calls.push_back("WriteTableRule");
    TLayoutWriter::WriteTableRule();
  }
  void EndTable() override {
    calls.push_back("EndTable");
    TLayoutWriter::EndTable();
  }
  std::vector<std::string> calls;
};

// A cell of two lines starts two rows, so BeginTableRow appears twice before the rule and once for
// the second row. The table's beginTableFlag arrives as the second argument of
// BeginFixedWidthTable.
TEST(TableCallsTest, FrameAndRowsGoThroughVirtualOperations) {
  TCallLoggingWriter writer;
  TGrid grid(2, 1, {"a \v b", "c"}, {100});
  grid.table.widthPercent = 7;
  grid.table.beginTableFlag = true;
  grid.table.ruleAfterFirstRow = true;
  writer.WriteTable(grid.table);
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"BeginFixedWidthTable 7 true", "BeginTableRow true",
                                                    "BeginTableRow true", "WriteTableRule", "BeginTableRow true",
                                                    "EndTable"}));
}

}  // namespace
