// Rows: the row lead, recording, continuation lines, and rows whose state breaks the rules.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/writer/text_layout_fixture.h"

namespace {

using RowsTest = LayoutTest;

// A name/value table of 200 with a name column of 60: the value cell is 136 wide.
TEST_F(RowsTest, LineBreakListTakesThreeFullWidthLines) {
  // The value width follows from 200 - 60 - 4 = 136.
  writer.BeginNameValueTable("100", "30", 0);
  writer.BeginTableRow(true);
  TTextWriterTestAccess::WritePaddedCell(writer, "Speed", 60);
  // Writing a padded cell does not record it. The column is recorded here with its width and an
  // empty rest, so that the continuation lines can leave 60 blank columns under the name.
  TTextWriterTestAccess::RecordCell(writer, 60, "");
  writer.WriteRecordedCell("A \v B \v C", 136);
  writer.EndTableRow();
  const std::string border = "+" + Dashes(200) + "+";
  const std::string first = "| Speed" + Spaces(55) + " |A " + Spaces(134) + " |";
  const std::string second = "| " + Spaces(60) + " |B " + Spaces(134) + " |";
  const std::string third = "| " + Spaces(60) + " |C" + Spaces(135) + " |";
  // The page's 200 columns plus the two outer borders.
  EXPECT_EQ(first.size(), 202u);
  EXPECT_PRED_FORMAT2(SameText, Lines({border, first, second, third}), FileText());
  // EndTableRow uses up the rests while it writes them and leaves none for the next row.
  EXPECT_TRUE(writer.continuationText.empty());
}

// The first line is cut at 17, three less than the width of 20. The remaining 23 characters have
// no vertical tab to split at, so they follow in one piece that is three wider than the column and
// moves the border.
TEST_F(RowsTest, LongTextWithoutBreaksTakesAtMostTwoLines) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", 20);
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| abcdefghijklmnopq    |", "| rstuvwxyzABCDEFGHIJKLMN |"}), FileText());
}

// The line feed lies within the first 17 characters, so it ends the first line early. The text
// after it becomes the rest, and the line feed itself is not written.
TEST_F(RowsTest, LineFeedWithinTheCutEndsTheFirstLine) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("x\ny", 20);
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| x                    |", "| y                    |"}), FileText());
}

TEST_F(RowsTest, RowWithoutRestsEndsWithOneLineEnd) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("short", 10);
  writer.EndTableRow();
  // A row without cells still gets its lead and its line end.
  writer.BeginTableRow(true);
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| short      |", "| "}), FileText());
}

// The row goes on until its longest cell is used up, here the third with three pieces. Columns
// that have run out, or never had a rest, are padded to their recorded width so that the borders
// stay in line.
TEST_F(RowsTest, ColumnsRunOutAtDifferentLines) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("a \v b", 5);
  writer.WriteRecordedCell("plain", 8);
  writer.WriteRecordedCell("x \v y \v z", 6);
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"| a     |plain    |x      |", "| b     |         |y      |", "|       |         |z      |"}),
                      FileText());
}

// Two vertical tabs make three pieces, even though nothing follows the second. The empty last
// piece still gets its line.
TEST_F(RowsTest, VerticalTabAtTheEndGivesOneMoreBlankLine) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("A \v B \v", 6);
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| A      |", "| B      |", "|        |"}), FileText());
}

TEST_F(RowsTest, ContinuationSplitsOnlyAtVerticalTabsAndWritesLineFeedsAsSpaces) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("ab", 5);
  // The rest is replaced by hand to test the continuation lines apart from the cut of the first
  // line. Columns are counted from 1. The first piece is 10 wide in a column of 5, so its line is
  // longer than the others.
  writer.continuationText[1] = "cdefgh\nij \v k";
  writer.EndTableRow();
  // The rest splits at its vertical tab only, however long its first piece; the line feed in
  // that piece counts one column and is written as a space.
  EXPECT_PRED_FORMAT2(SameText, Lines({"| ab    |", "| cdefgh ij  |", "| k     |"}), FileText());
}

// A continuation text without a vertical tab is written whole, its line feeds and tabs as spaces.
TEST_F(RowsTest, LastContinuationPieceWritesLineFeedsAsSpaces) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("abc\nd\ne", 5);  // cut 2: "ab", then "c\nd\ne" whole
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| ab    |", "| c d e |"}), FileText());
}

TEST_F(RowsTest, RecordingInsertsOnly) {
  writer.BeginTableRow(true);
  TTextWriterTestAccess::RecordCell(writer, 10, "first");
  // Turning the counter back makes the next call meet a column that is already recorded. Its width
  // and rest stay as they were, but the counter still moves on to 2.
  writer.nextColumn = 1;
  TTextWriterTestAccess::RecordCell(writer, 20, "second");
  EXPECT_EQ(writer.columnWidths.at(1), 10);
  EXPECT_EQ(writer.continuationText.at(1), "first");
  EXPECT_EQ(writer.nextColumn, 2);
  // An empty rest stores the width alone. The missing text entry is what marks a column with
  // nothing to continue.
  TTextWriterTestAccess::RecordCell(writer, 7, "");
  EXPECT_EQ(writer.columnWidths.at(2), 7);
  EXPECT_EQ(writer.continuationText.count(2), 0u);
}

// The leftovers stand for a row that was never ended. BeginTableRow drops both maps and sets the
// counter back to 1 before the new row, so old rests can't appear under new cells.
TEST_F(RowsTest, BeginTableRowResetsTheRowState) {
  writer.continuationText[3] = "left over";
  writer.columnWidths[3] = 9;
  writer.nextColumn = 4;
  writer.BeginTableRow(false);
  EXPECT_TRUE(writer.continuationText.empty());
  EXPECT_TRUE(writer.columnWidths.empty());
  EXPECT_EQ(writer.nextColumn, 1);
  EXPECT_EQ(FileText(), "| ");
}

TEST_F(RowsTest, TextUnderAnUnvisitedColumnIsRefused) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("a \v b", 5);
  // After one cell the counter is 2, so column 1 is the only one visited. The texts under 0, 2 and
  // -7 belong to no column: they are not written, must not keep the row going, and are gone at the
  // end.
  writer.continuationText[0] = "zero";
  writer.continuationText[2] = "beyond";
  writer.continuationText[-7] = "negative";
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| a     |", "| b     |"}), FileText());
  EXPECT_TRUE(writer.continuationText.empty());
}

TEST_F(RowsTest, RowWithoutAnyVisitedColumnEnds) {
  writer.BeginTableRow(true);
  // The counter is still 1, so no column has been visited, not even column 1. The row ends after
  // its first line and the text is discarded.
  writer.continuationText[1] = "never shown";
  writer.EndTableRow();
  EXPECT_EQ(FileText(), "| \n");
  EXPECT_TRUE(writer.continuationText.empty());
}

TEST_F(RowsTest, VisitedColumnWithoutWidthEndsTheRow) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("a \v b", 5);
  // The counter now claims columns 1 and 2. Because one of them has no width, no continuation line
  // is written at all, and the valid rest \"b\" of column 1 is dropped with it.
  writer.nextColumn = 3;  // column 2 has no width
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| a     |"}), FileText());
  EXPECT_TRUE(writer.continuationText.empty());
  EXPECT_EQ(writer.columnWidths.count(2), 0u);  // nothing read into being
}

TEST_F(RowsTest, HugeColumnCounterWithoutWidthsEnds) {
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("a \v b", 5);
  // The row must end at the first column without a width. Walking up to the counter would take
  // about two billion steps.
  writer.nextColumn = std::numeric_limits<std::int32_t>::max();
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText, Lines({"| a     |"}), FileText());
}

// The text is almost four million bytes and gives a million lines. Copying the remaining text for
// every line would make the time grow with the square of the length, and recursion per line could
// exhaust the stack.
TEST_F(RowsTest, MillionLineBreakElementsInOneCell) {
  std::string value = "x";
  for (int element = 1; element < 1000000; ++element) value += " \v x";
  writer.BeginTableRow(true);
  writer.WriteRecordedCell(value, 4);
  writer.EndTableRow();
  std::string expected;
  for (int element = 0; element < 1000000; ++element) expected += "| x    |\n";
  const std::string text = FileText();
  // The sizes are compared apart from the text, so a failure still tells how far off the output
  // is.
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_TRUE(text == expected);  // too long to print on a failure
}

TEST_F(RowsTest, MultiByteTextsKeepTheBordersInLine) {
  writer.BeginTableRow(true);
  // Widths count characters, not bytes: the temperature has 7 characters in 8 bytes and gets three
  // spaces to fill 10. The literal is split before the C because C is a hex digit and would
  // otherwise be read as part of the escape.
  writer.WriteRecordedCell("45.0 \xC2\xB0" "C", 10);
  writer.WriteRecordedCell("Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale \v \xC3\x89lan", 20);
  writer.EndTableRow();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"| 45.0 \xC2\xB0" "C    |Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale     |",
                             "|            |\xC3\x89lan                 |"}),
                      FileText());
}

TEST_F(RowsTest, PaddedCellOnItsOwnGoesToTheFile) {
  TTextWriterTestAccess::WritePaddedCell(writer, "ab", 4);
  EXPECT_EQ(FileText(), "ab   |");
  // The width is a minimum: a text longer than it is written whole and still followed by the space
  // and the border.
  TTextWriterTestAccess::WritePaddedCell(writer, "toolong", 3);
  EXPECT_EQ(FileText(), "ab   |toolong |");
}

}  // namespace
