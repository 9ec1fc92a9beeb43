// The report on a page other than 200: headings, frames, grids and split rows against whole
// expected lines, and the context entries the writer takes and refuses as a page width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/page_width.h"
#include "host/status.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

// A writer on "<dir>/report.txt" whose context asks for a page of the test's width.
class PageWidthTest : public ::testing::Test {
 protected:
  ~PageWidthTest() noexcept override {}

  // The namespace is null because the layout calls of these tests read no instances. The width
  // goes into the context unconverted, so a refused value comes back as an exception from
  // BeginReport.
  void Begin(const NORXNXA20::TCIMValue& width) {
    NORXNXA20::TCIMContext context;
    context["filename"] = NORXNXA20::TCIMValue(directory / "report");
    context["width"] = width;
    writer.BeginReport(NORXNXA20::PCIMNamespace(), context, "");
  }
  std::string FileText() { return TTextWriterTestAccess::ProducedText(writer); }

  // Declared before the writer so that it is destroyed after it: the writer's output file lies in
  // this directory.
  TTempDir directory;
  TLayoutWriter writer;
};

using PageWidthLayoutTest = PageWidthTest;

// The page width counts the columns between the two border characters: 80 gives a rule of 82 '='
// under the heading and frames of 80 dashes between plus signs. Half the page is 80 x 50 / 100 =
// 40. EndTable leaves an empty line after the bottom border.
TEST_F(PageWidthLayoutTest, HeadingAndFullTableOnEightyColumns) {
  Begin(NORXNXA20::TCIMValue::Unsigned(80));
  writer.WriteSectionHeading("Disks", 0, 0);
  writer.BeginTable("100", 0, 0);
  writer.WriteTableRule();
  writer.EndTable();
  writer.BeginTable("50", 0, 0);
  writer.EndTable();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"", "", " Disks", std::string(82, '='), "", "+" + Dashes(80) + "+", "|" + Dashes(80) + "|",
                             "+" + Dashes(80) + "+", "", "+" + Dashes(40) + "+", "+" + Dashes(40) + "+", ""}),
                      FileText());
}

// The percentages are cut to whole columns, not rounded: 120 x 33 / 100 is 39, while 65 percent
// gives exactly 78. The width is given as a string here and has the same effect as a number.
TEST_F(PageWidthLayoutTest, TableWidthsOnAHundredAndTwentyColumns) {
  Begin(NORXNXA20::TCIMValue::String("120"));
  writer.BeginTable("33", 0, 0);  // 39.6
  EXPECT_EQ(writer.tableWidth, 39);
  // A table may be begun while another is open. Each begin writes its own top border and replaces
  // the width, so the single EndTable below draws its border at the last width, 120.
  writer.BeginFixedWidthTable(65, false);
  EXPECT_EQ(writer.tableWidth, 78);
  writer.BeginNameValueTable("100", "25", 0);
  EXPECT_EQ(writer.tableWidth, 120);
  EXPECT_EQ(writer.nameColumnWidth, 30);
  writer.EndTable();
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({"+" + Dashes(39) + "+", "+" + Dashes(78) + "+", "+" + Dashes(120) + "+",
                             "+" + Dashes(120) + "+", ""}),
                      FileText());
}

// Cells of 80 x 30 / 100 - 2 = 22 (cut at 19) and 80 x 70 / 100 - 2 = 54.
TEST_F(PageWidthLayoutTest, GridOnEightyColumnsWrapsInPiecesOfItsCut) {
  // The 40 letters come out as pieces of 19, 19 and 2. The shorter cell is blank on the later
  // lines, and every line is 2 + 22 + 2 + 54 + 2 = 82 wide, as wide as the border.
  Begin(NORXNXA20::TCIMValue::Signed(80));
  TGrid grid(2, 2, {"Flags", "Value", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", "b"}, {30, 70});
  grid.table.ruleAfterFirstRow = true;
  writer.WriteTable(grid.table);
  const std::string border = "+" + Dashes(80) + "+";
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({border, "| Flags                  |Value" + Spaces(49) + " |", "|" + Dashes(80) + "|",
                             "| abcdefghijklmnopqrs    |b" + Spaces(53) + " |",
                             "| tuvwxyzABCDEFGHIJKL    |" + Spaces(54) + " |",
                             "| MN                     |" + Spaces(54) + " |", border, ""}),
                      FileText());
}

// A name/value table of 120 with a name column of 25 percent: 30, the value 120 - 30 - 4 = 86.
TEST_F(PageWidthLayoutTest, SplitRowOfANameValueTableOnAHundredAndTwentyColumns) {
  Begin(NORXNXA20::TCIMValue::Unsigned(120));
  writer.BeginNameValueTable("100", "25", 0);
  const bool flag = true;
  writer.BeginTableRow(flag);
  writer.WriteRecordedCell("Flags", 30);
  // The first piece keeps the space before the vertical tab, the second loses the space after it:
  // 8 characters plus 78 spaces and 6 plus 80 both fill 86. The name column has no rest and is
  // blank on the second line.
  writer.WriteRecordedCell("fpu vme \v de pse", 86);
  writer.EndTableRow();
  writer.EndTable();
  const std::string border = "+" + Dashes(120) + "+";
  EXPECT_PRED_FORMAT2(SameText,
                      Lines({border, "| Flags" + Spaces(25) + " |fpu vme " + Spaces(78) + " |",
                             "| " + Spaces(30) + " |de pse" + Spaces(80) + " |", border, ""}),
                      FileText());
}

// Every value a host may give as the width, and what the writer makes of it.
TEST(PageWidthEntryTest, DecimalIntegersFromOneToTenThousand) {
  // Both ends of the range are tried: 1 and 10000 pass, 0 and 10001 do not. A string must be
  // digits throughout, without a leading space or a unit. 4294967376 is 2^32 + 80, which would
  // pass as 80 if it were cut to 32 bits. A real, a boolean and an array are refused for their
  // type, even where they hold 80 or could be read as a number.
  const struct {
    NORXNXA20::TCIMValue value;
    int width;  // 0: refused
  } cases[] = {
      {NORXNXA20::TCIMValue::Unsigned(80), 80},   {NORXNXA20::TCIMValue::Signed(120), 120},
      {NORXNXA20::TCIMValue::String("60"), 60},   {NORXNXA20::TCIMValue::String("10000"), 10000},
      {NORXNXA20::TCIMValue::String("1"), 1},     {NORXNXA20::TCIMValue::Unsigned(0), 0},
      {NORXNXA20::TCIMValue::Signed(-80), 0},     {NORXNXA20::TCIMValue::Unsigned(10001), 0},
      {NORXNXA20::TCIMValue::String(""), 0},      {NORXNXA20::TCIMValue::String(" 80"), 0},
      {NORXNXA20::TCIMValue::String("80px"), 0},  {NORXNXA20::TCIMValue::String("4294967376"), 0},
      {NORXNXA20::TCIMValue::Real(80.0), 0},      {NORXNXA20::TCIMValue::Boolean(true), 0},
      {NORXNXA20::TCIMValue::Array(NORXNXA20::TCIMValue::TType::UnsignedInteger, {NORXNXA20::TCIMValue::Unsigned(80)}),
       0},
  };
  for (const auto& entry : cases) {
    // A refusal is an empty optional. Folding it to 0 is unambiguous because 0 is itself refused
    // and so can't be an accepted width.
    const std::optional<std::int32_t> width = NPageWidth::FromValue(entry.value);
    EXPECT_EQ(width.value_or(0), entry.width) << entry.value.ToString();
  }
  // Without a width entry the page is 200 wide, which differs from a refused entry: that one gives
  // no width at all.
  EXPECT_EQ(NPageWidth::FromContext({}).value_or(0), 200);
}

TEST_F(PageWidthLayoutTest, RefusedWidthIsLoggedAndThrows22BeforeAnyFile) {
  TRecordingLogger logger;
  try {
    Begin(NORXNXA20::TCIMValue::String("wide"));
    // ADD_FAILURE notes the failure and goes on, where FAIL would leave the test, so the log and
    // the directory are still checked.
    ADD_FAILURE() << "accepted";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::InvalidArgument);
  }
  EXPECT_EQ(logger.messages, std::vector<std::string>{"TEXT: 'width' is not a page width: 'wide'"});
  // An empty directory shows that the width is checked before the output file is opened.
  EXPECT_TRUE(directory.Names().empty());
}

}  // namespace
