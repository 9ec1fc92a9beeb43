// The export writer driven in the process: its records for the shapes of table the report
// library writes, and its failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/status.h"
#include "json_export/json_writer.h"
#include "namespace_model/namespace_file.h"
#include "report/report.h"
#include "support/file_size_limit.h"
#include "support/recording_logger.h"
#include "support/temp_dir.h"

namespace {

using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using TJson = nlohmann::ordered_json;
using TReportProperty = TReportParameters::TReportProperty;

// The path is built from CIMREPORT_SOURCE_DIR at compile time, so the test does not depend on the
// directory it is run from. Each call parses the text anew, which gives every test a namespace of
// its own.
PCIMNamespace Example() {
  return NCimreport::ParseNamespaceText(ReadFile(CIMREPORT_SOURCE_DIR "/examples/server.json"), "server.json");
}

// A line that is empty or no JSON makes the parser throw, which fails the calling test. After the
// loop start is one past the last line end, so "{}\n" leaves it at 3, the size of the text, while
// "{}\n{}" leaves it at 3 of 5 and fails the check. An empty text gives no records and passes.
std::vector<TJson> Records(const std::string& text) {
  std::vector<TJson> records;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    records.push_back(TJson::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  EXPECT_EQ(start, text.size()) << "a record without its line end";
  return records;
}

TReportProperty Column(const std::string& property, const std::string& label) {
  TReportProperty column;
  column.propertyName = property;
  column.columnWidth = "50";
  column.label = label;
  return column;
}

class JsonWriter : public testing::Test {
 protected:
  // The context names the file without its extension; the writer adds ".jsonl", and the path
  // returned is where the finished report is expected.
  std::string Begin(TJsonWriter& writer) const {
    writer.BeginReport(cimNamespace, TCIMContext{{"filename", TCIMValue(directory / "r")}}, "");
    return directory / "r.jsonl";
  }

  TTempDir directory;
  PCIMNamespace cimNamespace = Example();
};

// A label over two header rows is one name; of two columns of one name the second is told apart.
TEST_F(JsonWriter, NamesTheColumnsFromTheirHeaderRows) {
  std::string path;
  {
    // No call here ends the report. The block ends the writer's life before the file is read.
    TJsonWriter writer;
    path = Begin(writer);
    const NORXNXA20::PCIMClass disks = cimNamespace->GetClass("CIM_DiskDrive", TCIMContext());
    const bool flag = false;
    writer.WriteSectionHeading("Storage", 0, 0);
    writer.BeginTable("100", 0, 0);
    // As the report library writes a header of two rows: a column without a second line of
    // its label is labelled with one blank there.
    for (const bool first : {true, false}) {
      writer.BeginTableRow(flag);
      // The two passes give the first column "Disk" and then "name", which the record joins to
      // "Disk name". The other two columns both come out as "Model", since the blank of the second
      // row adds nothing, and the later one becomes "Model (2)".
      writer.WriteTableHeaderCell(disks, Column("DeviceID", first ? "Disk" : "name"));
      writer.WriteTableHeaderCell(disks, Column("Model", first ? "Model" : " "));
      writer.WriteTableHeaderCell(disks, Column("Size", first ? "Model" : " "));
      writer.EndTableRow();
    }
    writer.WriteTableRule();
    const NORXNXA20::PCIMInstance disk = cimNamespace->GetInstances("CIM_DiskDrive", TCIMContext()).front();
    writer.BeginTableRow(flag);
    writer.WriteInstanceCell(disk, Column("DeviceID", ""));
    writer.WriteValueCell("two \v lines", Column("Model", ""));
    // An empty value does not drop its column: "Model (2)" is still expected among the names
    // below.
    writer.WriteValueCell("", Column("Size", ""));
    writer.EndTableRow();
    writer.EndTable();
  }
  const std::vector<TJson> records = Records(ReadFile(path));
  ASSERT_EQ(records.size(), 1u);
  const TJson& record = records.front();
  EXPECT_EQ(record.at("section"), "Storage");
  EXPECT_EQ(record.at("machine"), "srv-build-01");
  EXPECT_EQ(record.at("class"), "CIM_DiskDrive");
  std::vector<std::string> names;
  // TJson keeps its keys in the order they were written, so this compares the order of the columns
  // as well as their names.
  for (const auto& [name, value] : record.at("columns").items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Disk name", "Model", "Model (2)"}));
  EXPECT_EQ(record.at("columns").at("Model"), "two\nlines");
  // Of the three cells just the one written from an instance has a raw value; the two written as
  // plain text have none.
  EXPECT_EQ(record.at("raw").size(), 1u);
  EXPECT_EQ(record.at("raw").at("Disk name"), record.at("columns").at("Disk name"));
}

// A transposed grid is read as it is printed: its stored columns are the rows.
TEST_F(JsonWriter, ReadsATransposedGridAsPrinted) {
  std::string path;
  {
    TJsonWriter writer;
    path = Begin(writer);
    // With a stride of 3 the cells are stored as the rows Name, a, b and Size, 1, 2. Read across
    // the stored columns they become the header Name, Size and the records a, 1 and b, 2. The
    // table holds a bare pointer to them, so the vector has to outlive the call of WriteTable.
    std::vector<TReportTable::TCell> cells = {{"Name"}, {"a"}, {"b"}, {"Size"}, {"1"}, {"2"}};
    TReportTable table;
    table.columnPercents = {50, 50};
    table.ruleAfterFirstRow = true;
    table.cellStride = 3;
    table.columnCount = 3;
    table.rowCount = 2;
    table.cells = cells.data();
    table.transposed = true;
    writer.WriteSectionHeading("Grid", 0, 0);
    writer.WriteTable(table);
  }
  const std::vector<TJson> records = Records(ReadFile(path));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].at("columns"), TJson::parse(R"({"Name":"a","Size":"1"})"));
  EXPECT_EQ(records[1].at("columns"), TJson::parse(R"({"Name":"b","Size":"2"})"));
  EXPECT_EQ(records[1].at("table"), 1);
}

TEST_F(JsonWriter, RefusesAGridWiderThanItsStride) {
  TRecordingLogger logger;
  TJsonWriter writer;
  Begin(writer);
  // Two columns at a stride of one would make the second cell of a row the first cell of the next.
  std::vector<TReportTable::TCell> cells(2);
  TReportTable table;
  table.cellStride = 1;
  table.columnCount = 2;
  table.rowCount = 1;
  table.cells = cells.data();
  try {
    writer.WriteTable(table);
    // Reached when nothing was thrown; without it a grid that was accepted would pass the test
    // unnoticed.
    ADD_FAILURE() << "no refusal";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::InvalidArgument);
  }
  ASSERT_FALSE(logger.messages.empty());
  EXPECT_EQ(logger.messages.back(), "JSON: table grid of 2 columns has a stride of 1 cells");
}

TEST_F(JsonWriter, NeedsTheFileName) {
  TRecordingLogger logger;
  TJsonWriter writer;
  try {
    writer.BeginReport(cimNamespace, TCIMContext(), "");
    ADD_FAILURE() << "no refusal";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::ParameterMissing);
  }
  // The whole list is compared, so a second message about the same failure would fail the test
  // too.
  EXPECT_EQ(logger.messages, (std::vector<std::string>{"JSON: 'filename' not passed via context"}));
  EXPECT_TRUE(directory.Names().empty());
}

// A write the system refuses ends the report: the old one stays, the partial one holds only
// whole records, and the message says where it is.
TEST_F(JsonWriter, AFullDiskKeepsThePartialReportOfWholeRecords) {
  // The temporary stream closes at the end of this statement, so the earlier report is complete on
  // disk before the size limit below is set.
  std::ofstream(directory / "r.jsonl") << "earlier\n";
  TRecordingLogger logger;
  bool refused = false;
  {
    const TFileSizeLimit limit(2048);
    const TCIMContext context{{"filename", TCIMValue(directory / "r")}};
    try {
      TReport report(cimNamespace, context, "/opt/root");
      // The writer is declared inside the try block, so it is destroyed before the handler runs
      // and the partial file is read after the writer is gone.
      TJsonWriter writer;
      report.Write(&writer, context);
    } catch (const NORXNXA20::TNXAException& failure) {
      refused = true;
      EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::FileWriteFailed);
    }
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(ReadFile(directory / "r.jsonl"), "earlier\n");
  const std::string partial = ReadFile(directory / "r.jsonl.partial");
  ASSERT_FALSE(partial.empty());
  // What the system took of the failed write stands after the last whole record.
  const std::string whole = partial.substr(0, partial.rfind('\n') + 1);
  // Without any line end rfind gives npos, and adding one wraps it to 0. The whole part is then
  // empty and this check fails, as it should when not even one record was completed.
  EXPECT_FALSE(Records(whole).empty());
  ASSERT_GE(logger.messages.size(), 2u);
  EXPECT_EQ(logger.messages.back(), "cannot write " + (directory / "r.jsonl") +
                                        ": File too large; the partial report is " + (directory / "r.jsonl.partial"));
}

}  // namespace
