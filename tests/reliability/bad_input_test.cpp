// The bad inputs a report meets, each with its sound outcome: a clear exception after its logged
// message, with everything written before it still in the file, or a complete report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/status.h"
#include "platform/nxacore/cim_model.h"
#include "support/file_size_limit.h"
#include "support/recording_logger.h"
#include "support/temp_dir.h"
#include "support/text_writer_access.h"
#include "support/visible_text.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using TReportProperty = TWriter::TReportProperty;

// How an operation ended: the status code it threw (0 when it returned) and what was logged.
struct TOutcome {
  int status = 0;
  std::vector<std::string> messages;
};

// The logger is created before the operation runs, so that it is there to collect the messages,
// and these are copied after the catch so that both endings report them. An exception of another
// type is not caught here and fails the test.
TOutcome Attempt(const std::function<void()>& operation) {
  TRecordingLogger logger;
  TOutcome outcome;
  try {
    operation();
  } catch (const NORXNXA20::TNXAException& failure) {
    outcome.status = failure.GetStatusCode().GetCode();
  }
  outcome.messages = logger.messages;
  return outcome;
}

// A macro rather than a function, so that a failure is reported at the line of the test that uses
// it.
#define EXPECT_SAME_TEXT(expected, actual) EXPECT_EQ(Visible(expected), Visible(actual))

// Sets just the name and the width. The percent stays the text it was given, so a malformed one
// reaches the writer as it is.
TReportProperty Column(const std::string& name, const std::string& percent) {
  TReportProperty property;
  property.propertyName = name;
  property.columnWidth = percent;
  return property;
}

// One disk whose "Value" holds the text under test.
PCIMNamespace DiskNamespace(const std::string& value) {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Disk").Key("Id", TCIMValue::TType::String).Property("Value", TCIMValue::TType::String);
  builder.AddInstance("CIM_Disk", {{"Id", "d0"}, {"Value", value}});
  return builder.Build();
}

// Indexes without a check, so the namespace must hold at least one CIM_Disk, as those from
// DiskNamespace do.
PCIMInstance FirstDisk(const PCIMNamespace& cimNamespace) { return cimNamespace->GetInstances("CIM_Disk", {})[0]; }

// A writer on "<dir>/report.txt" over a namespace.
class BadInputTest : public ::testing::Test {
 protected:
  // The default empty namespace is enough for tests that write literal texts or grids and read no
  // instance.
  void Open(const PCIMNamespace& cimNamespace = PCIMNamespace()) {
    TCIMContext context;
    // The name goes without its extension; the writer adds ".txt".
    context["filename"] = TCIMValue(directory / "report");
    writer.BeginReport(cimNamespace, context, "");
  }
  // The writer's publication cannot fail here; a throwing destructor would end the test program.
  ~BadInputTest() noexcept override {}
  // What the writer has produced: the report being written and its unfinished line.
  std::string FileText() { return TTextWriterTestAccess::ProducedText(writer); }

  // Declared before the writer and so destroyed after it: the directory must still be there when
  // the writer's destructor publishes the report.
  TTempDir directory;
  TTextWriter writer;
};

// --- The output file -------------------------------------------------------------------------

TEST_F(BadInputTest, NoFilenameThrows32AndCreatesNothing) {
  // The context holds another key, so it is the missing "filename" that is refused and not an
  // empty context.
  const TOutcome outcome = Attempt([&] { writer.BeginReport(PCIMNamespace(), {{"name", "report"}}, ""); });
  EXPECT_EQ(outcome.status, 32);
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"TEXT: 'filename' not passed via context"});
  EXPECT_TRUE(std::filesystem::is_empty(directory.path));
}

TEST_F(BadInputTest, AnEmptyFilenameWritesDotTxtInTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is saved here and put back before
  // later tests run.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory.path);
  {
    // The inner block destroys this writer while the temporary directory is still the current one.
    // The relative name ".txt" therefore resolves there, and the report is finished before it is
    // read below.
    TTextWriter emptyName;
    const TOutcome outcome = Attempt([&] {
      emptyName.BeginReport(PCIMNamespace(), {{"filename", ""}}, "");
      emptyName.WriteSubsectionHeading("kept", 0, 0);
    });
    EXPECT_EQ(outcome.status, 0);
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadFile(directory / ".txt"), "  kept\n");
}

TEST_F(BadInputTest, AMissingDirectoryThrows11) {
  const TOutcome outcome =
      Attempt([&] { writer.BeginReport(PCIMNamespace(), {{"filename", directory / "no/such/dir/report"}}, ""); });
  EXPECT_EQ(outcome.status, 11);
  EXPECT_EQ(outcome.messages,
            (std::vector<std::string>{"Report: Failed to open output file",
                                      "cannot write " + (directory / "no/such/dir/report.txt") +
                                          ": No such file or directory"}));
  // The first missing directory of the path is still missing: the writer creates no parents on the
  // way to its failure.
  EXPECT_FALSE(std::filesystem::exists(directory / "no"));
}

TEST_F(BadInputTest, AFileThatMayNotBeWrittenThrows27AndKeepsItsContent) {
  { std::ofstream(directory / "locked.txt") << "earlier report\n"; }
  ASSERT_EQ(chmod((directory / "locked.txt").c_str(), 0444), 0);
  // The child may run as another user, who needs search permission on the directory to reach the
  // file at all; without it the refusal would not come from the file's own mode.
  ASSERT_EQ(chmod(directory.path.c_str(), 0755), 0);
  // Root opens any file whatever its mode: try as an unprivileged user in a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed before the user, because after setuid the process no longer has the
    // right to change its group. Exit code 100 says that giving up root failed, which keeps it
    // apart from the 27 under test.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    TTextWriter locked;
    const TOutcome outcome = Attempt([&] { locked.BeginReport(PCIMNamespace(), {{"filename", directory / "locked"}}, ""); });
    const bool logged = outcome.messages == std::vector<std::string>{"Report: Failed to open output file",
                                                                     "cannot write " + (directory / "locked.txt") +
                                                                         ": Permission denied"};
    // _exit leaves without running destructors or exit handlers, so the child does not clean up
    // the parent's temporary directory or go on with the test program. The parent sees the result
    // as an exit code: the status if the messages matched, otherwise 101.
    _exit(logged ? outcome.status : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code read below has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 27);
  EXPECT_EQ(ReadFile(directory / "locked.txt"), "earlier report\n");
}

TEST_F(BadInputTest, AFullDiskThrows12AtTheFirstWriteAndAtEveryOneAfter) {
  { std::ofstream(directory / "full.txt") << "earlier report\n"; }
  TTextWriter full;
  full.BeginReport(PCIMNamespace(), {{"filename", directory / "full"}}, "");
  // The same two messages are expected from each refused operation, not just the first; the second
  // one tells where the partial report lies.
  const std::vector<std::string> refused = {
      "Report: Failed to write output file",
      "cannot write " + (directory / "full.txt") + ": File too large; the partial report is " +
          (directory / "full.txt.partial")};
  // The operation and the status it ends with: one that completes no line writes nothing.
  const std::vector<std::pair<std::function<void()>, int>> operations = {
      {[&] { full.WriteSectionHeading("Disks", 0, 0); }, 12},
      {[&] { full.BeginTable("100", 0, 0); }, 12},
      {[&] { full.BeginTableRow(true); }, 0},
      {[&] { full.EndTableRow(); }, 12},
      {[&] { full.EndTable(); }, 12},
  };
  {
    // Set after BeginReport has returned and lifted at the end of the block, so the limit covers
    // just the operations in the list.
    const TFileSizeLimit limit(100);  // less than the heading block
    // The operations run in order on one writer that has already failed once. Those that finish a
    // line are refused again with 12, while BeginTableRow merely starts a line and returns without
    // a message.
    for (const auto& [operation, status] : operations) {
      const TOutcome outcome = Attempt(operation);
      EXPECT_EQ(outcome.status, status);
      EXPECT_EQ(outcome.messages, status == 0 ? std::vector<std::string>() : refused);
    }
  }
  // The lines went to the partial file, so the earlier report under the final name is untouched.
  EXPECT_EQ(ReadFile(directory / "full.txt"), "earlier report\n");
}

TEST(BadInputRunTest, CimreportOnAFullDiskExits1AndSaysWhy) {
  TTempDir directory;
  { std::ofstream(directory / "full.txt") << "earlier report\n"; }
  // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
  const std::string command = std::string("trap '' XFSZ; ulimit -f 1; ") + CIMREPORT_BIN_DIR "/cimreport --namespace " +
                              CIMREPORT_SOURCE_DIR "/examples/server.json --output " + (directory / "full") + " 2>" +
                              (directory / "stderr");
  // The shell ignores XFSZ and cimreport inherits that, so a write past the limit returns an error
  // instead of ending the process by a signal. Only the error output of cimreport is redirected to
  // the file.
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string messages = ReadFile(directory / "stderr");
  EXPECT_NE(messages.find("cannot write " + (directory / "full.txt") + ": File too large; the partial report is " +
                          (directory / "full.txt.partial")),
            std::string::npos)
      << messages;
  EXPECT_EQ(ReadFile(directory / "full.txt"), "earlier report\n");
  // The partial report stays on disk after the failure, so the path in the message leads to a
  // file.
  EXPECT_TRUE(std::filesystem::exists(directory / "full.txt.partial"));
}

// A number beyond the range of a real in the namespace file is bad input like any other: a
// one-line message and exit 2, no report and no crash.
TEST(BadInputRunTest, CimreportRefusesANamespaceFileWithAnOverflowingNumber) {
  TTempDir directory;
  {
    // 1e400 is well-formed JSON, but the largest double is about 1.8e308, so the number fails on
    // its range and not on its syntax.
    std::ofstream(directory / "overflow.json")
        << R"({"namespace": "root/cimv2", "classes": [{"name": "A", "properties": [{"name": "N", "type": "real64"}]}],)"
        << R"( "instances": [{"id": "1", "class": "A", "properties": {"N": 1e400}}]})";
  }
  const std::string command = std::string(CIMREPORT_BIN_DIR "/cimreport --namespace ") + (directory / "overflow.json") +
                              " --output " + (directory / "report") + " 2>" + (directory / "stderr");
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "cimreport ended by a signal";
  // Bad input ends with 2, which a caller can tell from the 1 of a report that could not be
  // written.
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string messages = ReadFile(directory / "stderr");
  // rfind from position 0 matches at the very start or not at all, so this is a test for the
  // prefix.
  EXPECT_EQ(messages.rfind("cimreport: " + (directory / "overflow.json") + ":", 0), 0u) << messages;
  // The first line feed is also the last character, so there is exactly one line. An empty text
  // would pass this comparison, but the prefix check above has already refused it.
  EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
  EXPECT_FALSE(std::filesystem::exists(directory / "report.txt"));
}

// --- Percents --------------------------------------------------------------------------------

TEST_F(BadInputTest, APercentThatIsNoNumberThrows22AndKeepsWhatWasWritten) {
  // Besides texts that are no number at all, the list has a fraction, a doubled sign, a
  // hexadecimal form, and 99999999999, which is all digits but too large for a 32-bit integer.
  const std::vector<std::string> refused = {"abc", "", " ", "%", "12abc", "1.5", "--3", "0x10", "99999999999"};
  Open();
  writer.WriteSubsectionHeading("before", 0, 0);
  for (const std::string& percent : refused) {
    SCOPED_TRACE("percent '" + percent + "'");
    const TOutcome table = Attempt([&] { writer.BeginTable(percent, 0, 0); });
    EXPECT_EQ(table.status, 22);
    EXPECT_EQ(table.messages, std::vector<std::string>{"Report: invalid percent '" + percent + "'"});
    // The table width of 100 is valid here, so the refusal is for the width of the name column.
    const TOutcome nameValue = Attempt([&] { writer.BeginNameValueTable("100", percent, 0); });
    EXPECT_EQ(nameValue.status, 22);
    EXPECT_EQ(nameValue.messages, std::vector<std::string>{"Report: invalid percent '" + percent + "'"});
    // Checked in each round: neither call has left a border or part of a line behind, and the
    // heading written before is still there.
    EXPECT_EQ(FileText(), "  before\n");
  }
}

TEST_F(BadInputTest, ACellPercentThatIsNoNumberThrows22AfterTheRowLead) {
  Open();
  writer.BeginTable("10", 0, 0);
  writer.BeginTableRow(true);
  const TOutcome outcome = Attempt([&] { writer.WriteValueCell("x", Column("Value", "wide")); });
  EXPECT_EQ(outcome.status, 22);
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"Report: invalid percent 'wide'"});
  // The border is a finished line; the row's lead is already out when the percent is refused, so
  // it stands at the end with no line feed.
  EXPECT_EQ(FileText(), Lines({"+--------------------+"}) + "| ");
  // The failed cell leaves the row and the table open, so both can still be ended in the usual
  // order. A row without cells is its lead alone, with no closing bar.
  writer.EndTableRow();
  writer.EndTable();
  EXPECT_SAME_TEXT(FileText(), Lines({"+--------------------+", "| ", "+--------------------+", ""}));
}

// A negative width draws an empty frame; one above 100 a frame wider than the line. Either way
// the report goes on.
TEST_F(BadInputTest, NegativeAndOversizedPercentsGiveACompleteReport) {
  Open();
  writer.BeginTable("-10", 0, 0);
  writer.WriteTableRule();
  writer.EndTable();
  // Blanks around the number and a percent sign after it are accepted. A table of 10 percent is 20
  // columns wide, so 15 percent gives 30.
  writer.BeginTable(" 15 % ", 0, 0);
  writer.EndTable();
  writer.BeginNameValueTable("10", "150", 0);  // name column 30 of a 20-wide table
  writer.BeginTableRow(true);
  writer.WriteValueCell("v", Column("Value", "10"));  // value width 20 - 30 - 4 < 1: the text alone
  writer.EndTableRow();
  writer.EndTable();
  EXPECT_SAME_TEXT(FileText(), Lines({"++", "||", "++", "", "+------------------------------+",
                                      "+------------------------------+", "", "+--------------------+", "| v |",
                                      "+--------------------+", ""}));
}

// --- Zero-width columns and empty tables ------------------------------------------------------

TEST_F(BadInputTest, ZeroAndNegativeWidthGridColumnsStillEndTheirRows) {
  Open();
  std::vector<TReportTable::TCell> cells(2);
  // The first column has width -2 but still takes one character on each line, so "abc" needs three
  // lines and the wrapping comes to an end. The other cell is filled with blanks on the lines it
  // has no text for.
  cells[0].text = "abc";
  cells[1].text = "x";
  TReportTable table;
  table.widthPercent = 10;
  table.columnPercents = {1, 100};  // widths 20 x 1 / 100 - 2 = -2, and 18
  table.cellStride = 2;
  // The table holds just a pointer into the vector, which must stay alive and unchanged in size
  // until WriteTable has returned.
  table.cells = cells.data();
  table.rowCount = 1;
  table.columnCount = 2;
  writer.WriteTable(table);
  EXPECT_SAME_TEXT(FileText(), Lines({"+--------------------+", "| a |x                  |",
                                      "| b |                   |", "| c |                   |",
                                      "+--------------------+", ""}));
}

TEST_F(BadInputTest, ARecordedCellOfWidthZeroPutsItsTextOnOneContinuationLine) {
  const PCIMNamespace disks = DiskNamespace("abcdef");
  Open(disks);
  writer.BeginTable("1", 0, 0);  // a 1-percent column of a 2-wide table: width 0
  writer.BeginTableRow(true);
  // No character fits in the row's own line, so it stays empty and the whole text is left for the
  // continuation line, which follows once the row has ended.
  writer.WriteInstanceCell(FirstDisk(disks), Column("Value", "100"));
  writer.EndTableRow();
  writer.EndTable();
  EXPECT_SAME_TEXT(FileText(), Lines({"+--+", "|  |", "| abcdef |", "+--+", ""}));
}

TEST_F(BadInputTest, EmptyTablesAreJustTheirFrames) {
  Open();
  writer.BeginTable("0", 0, 0);
  writer.EndTable();
  writer.BeginNameValueTable("5", "50", 0);
  writer.BeginTableRow(true);
  writer.EndTableRow();  // a row without cells
  writer.EndTable();
  TReportTable noRows;
  noRows.widthPercent = 5;
  // Without a first row there is nothing to draw the rule after, so the two borders stand directly
  // one below the other.
  noRows.ruleAfterFirstRow = true;
  writer.WriteTable(noRows);
  // The cells are there but the column count is zero, so the one row reads none of them and is
  // written as its lead alone.
  std::vector<TReportTable::TCell> cells(3);
  TReportTable noColumns;
  noColumns.widthPercent = 5;
  noColumns.cellStride = 0;
  noColumns.cells = cells.data();
  noColumns.rowCount = 1;
  noColumns.columnCount = 0;
  writer.WriteTable(noColumns);
  EXPECT_SAME_TEXT(FileText(), Lines({"++", "++", "", "+----------+", "| ", "+----------+", "", "+----------+",
                                      "+----------+", "", "+----------+", "| ", "+----------+", ""}));
}

TEST_F(BadInputTest, AGridThatItsPercentsOrStrideDoNotCoverThrows22BeforeItsBorder) {
  Open();
  std::vector<TReportTable::TCell> cells(4);
  TReportTable fewPercents;
  // One percent for two columns: the stride and the cells are right, so it is the percents that
  // are refused.
  fewPercents.columnPercents = {50};
  fewPercents.cellStride = 2;
  fewPercents.cells = cells.data();
  fewPercents.rowCount = 2;
  fewPercents.columnCount = 2;
  // Copies the grid before and mends its percents, so that just the stride is wrong: with 2
  // columns and a stride of 1, the rows would overlap.
  TReportTable shortStride = fewPercents;
  shortStride.columnPercents = {50, 50};
  shortStride.cellStride = 1;
  TReportTable noCells = shortStride;
  noCells.cellStride = 2;
  // The stride now fits, and the null pointer alone makes the grid invalid; it is refused with the
  // same message as a bad stride.
  noCells.cells = nullptr;
  const struct {
    TReportTable* table;
    std::string message;
  } cases[] = {
      {&fewPercents, "TEXT: table has 1 column percents for 2 columns"},
      {&shortStride, "TEXT: table grid of 2 columns has a stride of 1 cells"},
      {&noCells, "TEXT: table grid of 2 columns has a stride of 2 cells"},
  };
  for (const auto& refused : cases) {
    const TOutcome outcome = Attempt([&] { writer.WriteTable(*refused.table); });
    EXPECT_EQ(outcome.status, 22);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{refused.message});
  }
  EXPECT_EQ(FileText(), "");
}

// --- Cell texts --------------------------------------------------------------------------------

// One grid cell of width 18 (cut 15) holding each awkward text, and the lines it gives.
TEST_F(BadInputTest, AwkwardCellTextsGiveCompleteRows) {
  // The length is passed because a string built from the literal alone would end at the NUL.
  const std::string nul("a\0b", 3);
  const struct {
    const char* name;
    std::string text;
    // A line feed ends one line, so three give three rows. A vertical tab takes the character
    // after it along, so three give two rows. A tab becomes one blank. The 16 two-byte characters
    // at a cut of 15 give one row of 15 and one of 1.
    std::vector<std::string> rows;
  } cases[] = {
      {"empty", "", {"|                    |"}},
      {"only line feeds", "\n\n\n", {"|                    |", "|                    |", "|                    |"}},
      {"only vertical tabs", "\v\v\v", {"|                    |", "|                    |"}},
      {"tabs", "\ta\tb\t", {"|  a b               |"}},
      {"carriage returns", "\r\n\r", {"| \r                  |", "| \r                  |"}},
      {"invalid UTF-8", "\xFF\xFE\xC3(", {"| \xFF\xFE\xC3(               |"}},
      {"NUL bytes", nul, {"| " + nul + "                |"}},
      {"characters not cut", std::string(16 * 2, 'x').replace(0, 32, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                                                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                                                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
       {"| \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
        "\xC3\xA9    |",
        "| \xC3\xA9                  |"}},
  };
  Open();
  // One writer takes all the cases, so the expected text grows with each round and is compared
  // with the whole report so far.
  std::string expected;
  for (const auto& awkward : cases) {
    SCOPED_TRACE(awkward.name);
    std::vector<TReportTable::TCell> cells(1);
    cells[0].text = awkward.text;
    TReportTable table;
    table.widthPercent = 10;
    table.columnPercents = {100};
    table.cellStride = 1;
    table.cells = cells.data();
    table.rowCount = 1;
    table.columnCount = 1;
    const TOutcome outcome = Attempt([&] { writer.WriteTable(table); });
    EXPECT_EQ(outcome.status, 0);
    std::vector<std::string> lines = {"+--------------------+"};
    lines.insert(lines.end(), awkward.rows.begin(), awkward.rows.end());
    lines.insert(lines.end(), {"+--------------------+", ""});
    expected += Lines(lines);
    EXPECT_SAME_TEXT(expected, FileText());
  }
}

// The same texts as a value read from an instance: control characters but the line breaks and
// bytes that are not UTF-8 shown as "\xNN", so that none reaches the file raw; a line feed or a
// vertical tab breaks the cell (and is written as a space where no split takes it); the first
// line in the row, the rest whole on the continuation line, nothing lost.
TEST_F(BadInputTest, AwkwardInstanceValuesKeepEveryCharacter) {
  const std::string nul("a\0b", 3);
  const struct {
    const char* name;
    std::string value;
    // At cut 13 the 16 invalid bytes become 16 x 4 = 64 characters: 13 stand in the row, which
    // splits an escape after its backslash, and the other 51 follow on one line. A backslash in
    // the value is itself shown as \x5C, so that plain text cannot be taken for an escape.
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {"|                  |"}},
      {"only line feeds", "\n\n", {"|                  |", "|                  |"}},
      {"only vertical tabs", "\v \v", {"|                  |", "|                  |", "|                  |"}},
      {"backslash", "a\\x1Bb", {"| a\\x5Cx1Bb        |"}},
      {"right-to-left override", "a\xE2\x80\xAE" "cba", {"| a\\xE2\\x80\\xAE    |", "| cba              |"}},
      {"carriage return", "a\rb", {"| a\\x0Db           |"}},
      {"NUL byte", nul, {"| a\\x00b           |"}},
      {"invalid UTF-8", "\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3\xC3",
       {"| \\xC3\\xC3\\xC3\\    |",
        "| xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3\\xC3 |"}},
  };
  for (const auto& awkward : cases) {
    SCOPED_TRACE(awkward.name);
    const PCIMNamespace disks = DiskNamespace(awkward.value);
    // Each case has its own namespace, writer and file, named after the case, so the expected text
    // starts afresh in each round.
    TTextWriter cellWriter;
    cellWriter.BeginReport(disks, {{"filename", directory / awkward.name}}, "");
    // Nine percent gives 18 columns, and the frame takes two of them, which leaves the cell its
    // 16.
    cellWriter.BeginTable("9", 0, 0);
    cellWriter.BeginTableRow(true);
    cellWriter.WriteInstanceCell(FirstDisk(disks), Column("Value", "100"));  // width 16, cut 13
    cellWriter.EndTableRow();
    // The table is not ended before the comparison, so no lower border is expected.
    std::vector<std::string> lines = {"+------------------+"};
    lines.insert(lines.end(), awkward.lines.begin(), awkward.lines.end());
    EXPECT_SAME_TEXT(Lines(lines), TTextWriterTestAccess::ProducedText(cellWriter));
  }
}

// A one-megabyte cell wraps over as many lines as it needs, each as long as the borders, and
// every character of it is in the file in order.
TEST_F(BadInputTest, AHugeGridCellWrapsWithoutLosingACharacter) {
  std::string huge;
  while (huge.size() < (1u << 20)) huge += "0123456789abcdefghijklmnopqrstuvwxyz";
  // The loop overshoots by part of a pattern, and this brings the text to exactly 1,048,576
  // characters. The pattern has 36 characters and a line holds 35, so neighbouring lines differ
  // and a lost or repeated one would show.
  huge.resize(1u << 20);
  std::vector<TReportTable::TCell> cells(1);
  cells[0].text = huge;
  TReportTable table;
  table.widthPercent = 20;  // width 40, one cell of 38, cut 35
  table.columnPercents = {100};
  table.cellStride = 1;
  table.cells = cells.data();
  table.rowCount = 1;
  table.columnCount = 1;
  Open();
  writer.WriteTable(table);

  const std::string text = FileText();
  const std::string border = "+----------------------------------------+\n";
  // Each line has 43 bytes with its line feed: two border lines, 29960 rows, and a last empty line
  // of one byte. 29959 full rows hold 1,048,565 characters, which leaves 11 for the last.
  ASSERT_EQ(text.size(), 43u + 29960u * 43u + 43u + 1u);  // 1 MiB in 29960 lines of 35, the last of 11
  EXPECT_EQ(text.substr(0, 43), border);
  EXPECT_EQ(text.substr(text.size() - 44), border + "\n");
  std::string joined;
  // Starts behind the upper border and stops before the final 44 bytes, the lower border and the
  // empty line, moving one row at a time.
  for (std::size_t line = 43; line < text.size() - 44; line += 43) {
    // An assertion, so that the first row out of place ends the test instead of thousands
    // reporting the same shift.
    ASSERT_EQ(text.compare(line, 2, "| "), 0);
    ASSERT_EQ(text.compare(line + 40, 3, " |\n"), 0);
    const std::string piece = text.substr(line + 2, 38);
    // The text holds no blanks, so those at the end of a row can be nothing but padding and may be
    // dropped.
    joined += piece.substr(0, piece.find_last_not_of(' ') + 1);
  }
  // A plain truth check, so that a failure does not print two texts of a megabyte each.
  EXPECT_TRUE(joined == huge);
}

TEST_F(BadInputTest, AHugeValueIsWrittenWhole) {
  const std::string huge(1u << 20, 'h');
  const PCIMNamespace disks = DiskNamespace(huge);
  Open(disks);
  writer.BeginTable("20", 0, 0);
  writer.BeginTableRow(true);
  writer.WriteValueCell(huge, Column("Value", "100"));
  // Twenty percent is 40 columns, less 2 for the frame is 38, and the cut is 35. So 35 characters
  // stand in the row and 1,048,541 on the continuation line.
  writer.WriteInstanceCell(FirstDisk(disks), Column("Value", "100"));
  writer.EndTableRow();
  const std::string border = "+----------------------------------------+\n";
  // The value cell shows it whole; the instance cell 35 characters, then the rest on one
  // continuation line, where the value cell, which records nothing, has no place.
  const std::string expected = border + "| " + huge + " |" + std::string(35, 'h') + "    |\n" + "| " +
                               std::string((1u << 20) - 35, 'h') + " |\n";
  EXPECT_TRUE(FileText() == expected) << "file of " << FileText().size() << " bytes, expected " << expected.size();
}

// --- Empty shared pointers --------------------------------------------------------------------

TEST_F(BadInputTest, AnEmptyPointerReachingACellThrows5AndWritesNothing) {
  const PCIMNamespace disks = DiskNamespace("v");
  const PCIMInstance disk = FirstDisk(disks);
  // Taken from a real instance, so that in the cases that pass it without an instance the instance
  // is the only empty pointer.
  const NORXNXA20::PCIMProperty value = disk->GetProperty("Value", {});
  const struct {
    const char* name;
    std::function<void()> operation;
  } cases[] = {
      {"header cell, no class", [&] { writer.WriteTableHeaderCell(NORXNXA20::PCIMClass(), Column("Value", "50")); }},
      {"name cell, no declaration", [&] { writer.WriteNameCell(NORXNXA20::PCIMPropertyDecl()); }},
      {"sensor cell, no instance", [&] { writer.WriteSensorCell(PCIMInstance(), Column("Value", "50")); }},
      {"instance cell, no instance", [&] { writer.WriteInstanceCell(PCIMInstance(), Column("Value", "50")); }},
      {"property cell, no instance", [&] { writer.WritePropertyValueCell(PCIMInstance(), value); }},
      {"property cell, no property", [&] { writer.WritePropertyValueCell(disk, NORXNXA20::PCIMProperty()); }},
      {"collection cell, no instance", [&] { writer.WriteCollectionValueCell(PCIMInstance(), value); }},
      {"collection cell, no property", [&] { writer.WriteCollectionValueCell(disk, NORXNXA20::PCIMProperty()); }},
  };
  Open(disks);
  writer.BeginTable("10", 0, 0);
  writer.BeginTableRow(true);
  // The operations captured their arguments above but run here for the first time, inside the open
  // row.
  for (const auto& empty : cases) {
    SCOPED_TRACE(empty.name);
    const TOutcome outcome = Attempt(empty.operation);
    EXPECT_EQ(outcome.status, 5);
    ASSERT_EQ(outcome.messages.size(), 1u);
    // Compares just the start of the message and leaves the rest of it open.
    EXPECT_EQ(outcome.messages[0].rfind("Assertion failed: px != 0 in ", 0), 0u) << outcome.messages[0];
    // The text is the same after each case, so no refused cell left anything in the row and the
    // next one starts from the same state.
    EXPECT_EQ(FileText(), Lines({"+--------------------+"}) + "| ");
  }
  writer.EndTableRow();
  writer.EndTable();
  EXPECT_SAME_TEXT(FileText(), Lines({"+--------------------+", "| ", "+--------------------+", ""}));
}

}  // namespace
