// Headings and table frames against whole expected lines.
#include <gtest/gtest.h>

#include "host/status.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

// A 100 percent table has 200 dashes between two corner characters, 202 characters in all, which
// is also the length of the heading underline.
const std::string kUnderline(202, '=');
const std::string kFullBorder = "+" + Dashes(200) + "+";
const std::string kFullRule = "|" + Dashes(200) + "|";

using FramesTest = LayoutTest;

TEST_F(FramesTest, SectionHeadingIsTwoBlankLinesTitleUnderlineAndBlankLine) {
  // The two numbers after the title leave no trace in the output: 3 and 4 give the same layout as
  // the zeros in the tests below.
  writer.WriteSectionHeading("Processors", 3, 4);
  EXPECT_PRED_FORMAT2(SameText, Lines({"", "", " Processors", kUnderline, ""}), FileText());
}

TEST_F(FramesTest, HeadingUnderlineIsTheSameWhateverTheTitle) {
  writer.WriteSectionHeading("", 0, 0);
  // Each heading brings its own two blank lines before and one after, so three blank lines stand
  // between the first underline and the second title.
  writer.WriteSectionHeading("Two\nlines", 0, 0);
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"", "", " ", kUnderline, "", "", "", " Two lines", kUnderline, ""}), FileText());
}

// A heading stays one line: its tabs, vertical tabs and line feeds are written as spaces.
TEST_F(FramesTest, HeadingLineBreaksAreWrittenAsSpaces) {
  writer.WriteSectionHeading("a\tb\vc\nd", 0, 0);
  writer.WriteSubsectionHeading("e\nf\vg\th", 0, 0);
  EXPECT_PRED_FORMAT2(SameText, Lines({"", "", " a b c d", kUnderline, "", "  e f g h"}), FileText());
}

TEST_F(FramesTest, SubsectionHeadingIsIndentedByTwo) {
  // Unlike a section heading this one has no underline and no blank lines, so an empty title
  // leaves a line of just the two blanks.
  writer.WriteSubsectionHeading("Memory", 0, 0);
  writer.WriteSubsectionHeading("", 0, 0);
  EXPECT_PRED_FORMAT2(SameText, Lines({"  Memory", "  "}), FileText());
}

TEST_F(FramesTest, FullWidthBorderIsAsLongAsTheUnderline) {
  writer.BeginTable("100", 0, 0);
  writer.WriteTableRule();
  writer.EndTable();
  EXPECT_EQ(kFullBorder.size(), kUnderline.size());
  EXPECT_PRED_FORMAT2(SameText, Lines({kFullBorder, kFullRule, kFullBorder, ""}), FileText());
}

TEST_F(FramesTest, NarrowTableFrame) {
  // The blanks and the percent sign around the number are accepted. Full width is 200 columns, so
  // 10 percent gives 20.
  writer.BeginTable(" 10 % ", 0, 0);
  EXPECT_EQ(writer.tableWidth, 20);
  writer.WriteTableRule();
  writer.EndTable();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+--------------------+", "|--------------------|", "+--------------------+", ""}),
                      FileText());
}

// A dash count of zero or less draws no dashes, so the border shrinks to its two corners. The
// stored width is not raised to zero: -5 percent stays -10.
TEST_F(FramesTest, ZeroAndNegativeWidthsDrawEmptyFrames) {
  writer.BeginTable("0", 0, 0);
  writer.WriteTableRule();
  writer.EndTable();
  writer.BeginTable("-5", 0, 0);
  EXPECT_EQ(writer.tableWidth, -10);
  writer.WriteTableRule();
  writer.EndTable();
  // No EndTable follows, so the last expected line is this table's top border alone.
  writer.BeginFixedWidthTable(-1, false);
  EXPECT_PRED_FORMAT2(SameText, Lines({"++", "||", "++", "", "++", "||", "++", "", "++"}), FileText());
}

TEST_F(FramesTest, NameValueTableSetsModeAndWidths) {
  // The table takes 65 percent of 200, which is 130. The name column takes 25 percent of those
  // 130, and 32.5 is cut to 32.
  writer.BeginNameValueTable("65", "25", 0);
  EXPECT_EQ(writer.tableMode, 1);
  EXPECT_EQ(writer.tableWidth, 130);
  EXPECT_EQ(writer.nameColumnWidth, 32);
  writer.EndTable();
  EXPECT_EQ(writer.tableMode, 0);
  EXPECT_EQ(writer.nameColumnWidth, 32);  // EndTable leaves the geometry
  const std::string border = "+" + Dashes(130) + "+";
  EXPECT_PRED_FORMAT2(SameText, Lines({border, border, ""}), FileText());
}

TEST_F(FramesTest, NameValueTableWorkedWidths) {
  writer.BeginNameValueTable("100", "30", 0);
  EXPECT_EQ(writer.nameColumnWidth, 60);
  writer.BeginNameValueTable("50", "33", 0);
  EXPECT_EQ(writer.tableWidth, 100);
  EXPECT_EQ(writer.nameColumnWidth, 33);
  writer.BeginNameValueTable("100", "0", 0);
  EXPECT_EQ(writer.nameColumnWidth, 0);
}

TEST_F(FramesTest, RefusedPercentWritesNothingButModeIsSet) {
  TRecordingLogger logger;
  // The mode and width set here differ from those expected after the failure, so 1 and 200 prove
  // that the call stored both before it refused the name column's percent.
  writer.SetGeometry(0, 40);
  try {
    writer.BeginNameValueTable("100", "wide", 0);
    FAIL() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::InvalidArgument);
  }
  EXPECT_EQ(writer.tableMode, 1);
  EXPECT_EQ(writer.tableWidth, 200);
  // A refused table percent leaves the earlier width alone, which is why the rule written at the
  // end is still 200 dashes long.
  EXPECT_THROW(writer.BeginTable("x", 0, 0), NORXNXA20::TNXAException);
  EXPECT_EQ(FileText(), "");
  // The next operation does not carry anything of the failed ones.
  writer.WriteTableRule();
  EXPECT_EQ(FileText(), "|" + Dashes(200) + "|\n");
}

TEST_F(FramesTest, FixedWidthTableKeepsNameValueMode) {
  writer.BeginNameValueTable("100", "30", 0);
  writer.EndTable();
  writer.BeginNameValueTable("10", "30", 0);
  // The 5 doubles to 10 columns like a percent. The mode is left as found, here 1 from the
  // name/value table above that is still open; EndTable is what sets it back to 0.
  writer.BeginFixedWidthTable(5, true);
  EXPECT_EQ(writer.tableWidth, 10);
  EXPECT_EQ(writer.tableMode, 1);
  writer.EndTable();
  EXPECT_EQ(writer.tableMode, 0);
}

TEST_F(FramesTest, RuleAndEndUseTheLastOpenedWidth) {
  writer.BeginTable("5", 0, 0);
  writer.EndTable();
  // EndTable keeps the table width, so a rule or another EndTable after it still draws 10 dashes,
  // and the second EndTable adds its blank line as well.
  writer.WriteTableRule();
  writer.EndTable();
  EXPECT_PRED_FORMAT2(SameText, Lines({"+----------+", "+----------+", "", "|----------|", "+----------+", ""}),
                      FileText());
}

}  // namespace
