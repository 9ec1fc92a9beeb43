// The report file as the operations leave it: one write per operation, and refused writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/status.h"
#include "support/recording_logger.h"
#include "tests/writer/text_layout_fixture.h"

namespace {

using OutputTest = LayoutTest;

TEST_F(OutputTest, EachOperationIsOneWrite) {
  const std::uint64_t before = TTextWriterTestAccess::CommitCount(writer);
  writer.BeginTableRow(true);
  writer.WriteRecordedCell("a \v b \v c \v d", 5);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), before + 2);
  writer.EndTableRow();  // a line end and three continuation lines
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), before + 3);
  EXPECT_EQ(FileText(), Lines({"| a     |", "| b     |", "| c     |", "| d     |"}));

  std::vector<TReportTable::TCell> cells(2);
  cells[0].text = "a \v b";
  cells[1].text = "c";
  TReportTable table;
  table.columnPercents = {10, 10};
  table.cellStride = 2;
  table.cells = cells.data();
  table.rowCount = 1;
  table.columnCount = 2;
  writer.WriteTable(table);
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), before + 4);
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
  EXPECT_PRED_FORMAT2(SameText, Lines({"+----------+", "| first    |"}), ReadFile(directory / "report.txt"));
}

TEST(OutputFailureTest, RefusedWriteIsReported) {
  TTempDir directory;
  std::filesystem::create_symlink("/dev/full", directory / "x.txt");
  TLayoutWriter writer;
  NORXNXA20::TCIMContext context;
  context["filename"] = NORXNXA20::TCIMValue(directory / "x");
  writer.BeginReport(NORXNXA20::PCIMNamespace(), context, "");
  TRecordingLogger logger;
  try {
    writer.WriteSectionHeading("Full", 0, 0);
    FAIL() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::FileWriteFailed);
  }
  EXPECT_EQ(logger.messages, std::vector<std::string>{"Report: Failed to write output file"});
}

TEST(OutputFailureTest, WithoutAnOpenFileNothingIsWritten) {
  TLayoutWriter writer;
  writer.SetGeometry(0, 10);
  EXPECT_NO_THROW(writer.WriteTableRule());
  EXPECT_EQ(TTextWriterTestAccess::CommitCount(writer), 0u);
}

}  // namespace
