// The report file as the operations leave it: the completed lines, one write per operation that
// completes any, and bounded buffers. Refused writes are in report_publication_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "host/status.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

using OutputTest = LayoutTest;

// The file as each operation leaves it: the completed lines, in one write per operation that
// completes any; an operation that completes no line writes nothing.
TEST_F(OutputTest, OnlyCompletedLinesReachTheFileEachOperationInOneWrite) {
  const std::string file = TTextWriterTestAccess::WritingPath(writer);
  const struct {
    const char* operation;
    std::function<void()> run;
    std::string fileAfter;
    std::uint64_t writes;
  } steps[] = {
      {"BeginTableRow", [&] { writer.BeginTableRow(true); }, "", 0},
      {"a cell", [&] { writer.WriteRecordedCell("a \v b \v c", 5); }, "", 0},
      {"another cell", [&] { writer.WriteRecordedCell("d", 3); }, "", 0},
      {"EndTableRow", [&] { writer.EndTableRow(); }, Lines({"| a     |d   |", "| b     |    |", "| c     |    |"}), 1},
      {"BeginTableRow", [&] { writer.BeginTableRow(true); }, Lines({"| a     |d   |", "| b     |    |", "| c     |    |"}), 1},
      {"EndTableRow", [&] { writer.EndTableRow(); },
       Lines({"| a     |d   |", "| b     |    |", "| c     |    |", "| "}), 2},
      {"WriteTableRule", [&] { writer.WriteTableRule(); },
       Lines({"| a     |d   |", "| b     |    |", "| c     |    |", "| ", "|----------|"}), 3},
  };
  writer.SetGeometry(0, 10);
  const std::uint64_t before = TTextWriterTestAccess::CommitCount(writer);
  for (const auto& step : steps) {
    step.run();
    EXPECT_PRED_FORMAT2(SameText, step.fileAfter, ReadFile(file)) << "after " << step.operation;
    EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer) - before, step.writes) << "after " << step.operation;
  }
}

TEST_F(OutputTest, AWholeGridIsOneWrite) {
  TGrid grid(1, 2, {"a \v b", "c"}, {10, 10}, 0);
  const std::uint64_t before = TTextWriterTestAccess::CommitCount(writer);
  writer.WriteTable(grid.table);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), before + 1);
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
  EXPECT_EQ(TTextWriterTestAccess::BytesWritten(writer), 200000u * 103u);
  EXPECT_LT(TTextWriterTestAccess::BufferCapacity(writer), 256u * 1024u);
  EXPECT_GT(TTextWriterTestAccess::CommitCount(writer), 100u);
}

// The same for WriteTable, one operation over a whole grid.
TEST_F(OutputTest, OneLargeGridKeepsItsBufferBounded) {
  std::vector<std::string> texts;
  for (int row = 0; row < 200000; ++row) texts.push_back("row " + std::to_string(row));
  TGrid grid(200000, 1, std::move(texts), {100}, 50);
  writer.WriteTable(grid.table);  // 200,000 lines of 102 characters and the frame, about 20 MB
  EXPECT_GT(TTextWriterTestAccess::BytesWritten(writer), 200000u * 103u);
  EXPECT_LT(TTextWriterTestAccess::BufferCapacity(writer), 256u * 1024u);
  EXPECT_GT(TTextWriterTestAccess::CommitCount(writer), 100u);
}

TEST_F(OutputTest, NothingWrittenIsNoWrite) {
  const std::uint64_t before = TTextWriterTestAccess::CommitCount(writer);
  writer.WriteSubsectionHeading("x", 0, 0);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), before + 1);
  EXPECT_THROW(writer.BeginTable("bad", 0, 0), NORXNXA20::TNXAException);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), before + 1);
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
