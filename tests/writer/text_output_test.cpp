// The report file as the operations leave it: the completed lines in blocks of whole lines, one
// write each, and bounded buffers. Refused writes are in report_publication_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "host/status.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

using OutputTest = LayoutTest;

// The first completed lines go to the file at once, in one write; the lines after them are held,
// the unfinished one too, until a block's worth is complete.
TEST_F(OutputTest, TheFirstLinesGoAtOnceAndTheNextAreHeld) {
  const std::string file = TTextWriterTestAccess::WritingPath(writer);
  const std::string firstRow = Lines({"| a     |d   |", "| b     |    |", "| c     |    |"});
  const struct {
    const char* operation;
    std::function<void()> run;
    std::string fileAfter;
    std::string producedAfter;
    std::uint64_t writes;
  } steps[] = {
      {"BeginTableRow", [&] { writer.BeginTableRow(true); }, "", "| ", 0},
      {"a cell", [&] { writer.WriteRecordedCell("a \v b \v c", 5); }, "", "| a     |", 0},
      {"another cell", [&] { writer.WriteRecordedCell("d", 3); }, "", "| a     |d   |", 0},
      {"EndTableRow", [&] { writer.EndTableRow(); }, firstRow, firstRow, 1},
      {"BeginTableRow", [&] { writer.BeginTableRow(true); }, firstRow, firstRow + "| ", 1},
      {"EndTableRow", [&] { writer.EndTableRow(); }, firstRow, firstRow + Lines({"| "}), 1},
      {"WriteTableRule", [&] { writer.WriteTableRule(); }, firstRow, firstRow + Lines({"| ", "|----------|"}), 1},
  };
  writer.SetGeometry(0, 10);
  for (const auto& step : steps) {
    step.run();
    EXPECT_PRED_FORMAT2(SameText, step.fileAfter, ReadFile(file)) << "after " << step.operation;
    EXPECT_PRED_FORMAT2(SameText, step.producedAfter, FileText()) << "after " << step.operation;
    EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), step.writes) << "after " << step.operation;
  }
}

// Once a block's worth is complete, the operation that completes it writes every completed line
// in one write, and the unfinished line stays held: the file ends at a line end.
TEST_F(OutputTest, ABlockOfWholeLinesIsOneWrite) {
  writer.SetGeometry(0, 100);
  writer.WriteTableRule();  // 103 bytes a line; the first goes at once
  ASSERT_EQ(TTextWriterTestAccess::CommitCount(writer), 1u);
  std::uint64_t rules = 0;
  while (TTextWriterTestAccess::CommitCount(writer) == 1) {
    writer.WriteTableRule();
    ++rules;
    ASSERT_LT(rules, 10000u) << "no block was written";
  }
  writer.BeginTableRow(true);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), 2u);
  EXPECT_GE(rules * 103u, 64u * 1024u);
  EXPECT_LT(rules * 103u, 64u * 1024u + 103u);
  const std::string file = ReadFile(TTextWriterTestAccess::WritingPath(writer));
  EXPECT_EQ(file.size(), (rules + 1) * 103u);
  EXPECT_EQ(TTextWriterTestAccess::BytesWritten(writer), file.size());
  EXPECT_EQ(file.back(), '\n');
  EXPECT_EQ(TTextWriterTestAccess::PendingText(writer), "| ");
}

TEST_F(OutputTest, AWholeGridIsOneWrite) {
  TGrid grid(1, 2, {"a \v b", "c"}, {10, 10}, 0);
  writer.WriteTable(grid.table);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), 1u);
  EXPECT_PRED_FORMAT2(SameText, Lines({"++", "| a  |c |", "| b | |", "++", ""}), FileText());
}

// One operation that writes far more than the large-text mark hands it over in pieces at line
// ends, so its buffer stays small whatever it writes.
TEST_F(OutputTest, OneLargeOperationKeepsItsBufferBounded) {
  std::string elements = "0";
  for (int element = 1; element < 200000; ++element) elements += " \v " + std::to_string(element);
  writer.SetGeometry(0, 100);
  writer.BeginTableRow(true);
  writer.WriteRecordedCell(elements, 98);
  writer.EndTableRow();  // 200,000 lines of 102 characters, about 20 MB
  EXPECT_EQ(FileText().size(), 200000u * 103u);
  EXPECT_LT(TTextWriterTestAccess::BufferCapacity(writer), 256u * 1024u);
  EXPECT_GT(TTextWriterTestAccess::CommitCount(writer), 100u);
}

// The same for WriteTable, one operation over a whole grid.
TEST_F(OutputTest, OneLargeGridKeepsItsBufferBounded) {
  std::vector<std::string> texts;
  for (int row = 0; row < 200000; ++row) texts.push_back("row " + std::to_string(row));
  TGrid grid(200000, 1, std::move(texts), {100}, 50);
  writer.WriteTable(grid.table);  // 200,000 lines of 102 characters and the frame, about 20 MB
  EXPECT_GT(FileText().size(), 200000u * 103u);
  EXPECT_LT(TTextWriterTestAccess::BufferCapacity(writer), 256u * 1024u);
  EXPECT_GT(TTextWriterTestAccess::CommitCount(writer), 100u);
}

TEST_F(OutputTest, ARefusedOperationAddsNothing) {
  writer.WriteSubsectionHeading("x", 0, 0);
  const std::string before = FileText();
  EXPECT_THROW(writer.BeginTable("bad", 0, 0), NORXNXA20::TNXAException);
  EXPECT_EQ(FileText(), before);
}

// A writer derived from the text writer whose rows fail after the first: WriteTable, which calls
// BeginTableRow through the table of operations, leaves by that exception.
class TFailingRowWriter : public TTextWriter {
 public:
  void BeginTableRow(const bool& flag) override {
    if (rows++ == 1) throw std::runtime_error("second row refused");
    TTextWriter::BeginTableRow(flag);
  }
  int rows = 0;
};

TEST(OutputFailureTest, LinesCompletedBeforeAFailureStayInTheFile) {
  TTempDir directory;
  TFailingRowWriter writer;
  NORXNXA20::TCIMContext context;
  context["filename"] = NORXNXA20::TCIMValue(directory / "report");
  writer.BeginReport(NORXNXA20::PCIMNamespace(), context, "");

  std::vector<TReportTable::TCell> cells(2);
  cells[0].text = "first";
  cells[1].text = "second";
  TReportTable table;
  table.columnPercents = {100};
  table.widthPercent = 5;
  table.cellStride = 1;
  table.cells = cells.data();
  table.rowCount = 2;
  table.columnCount = 1;
  EXPECT_THROW(writer.WriteTable(table), std::runtime_error);
  EXPECT_PRED_FORMAT2(SameText, Lines({"+----------+", "| first    |"}),
                      ReadFile(TTextWriterTestAccess::WritingPath(writer)));
}

TEST(OutputFailureTest, WithoutAnOpenFileNothingIsWritten) {
  TLayoutWriter writer;
  writer.SetGeometry(0, 10);
  EXPECT_NO_THROW(writer.WriteTableRule());
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), 0u);
}

}  // namespace
