// What the layout tests share: a text writer on a fresh report file, access to its private row
// protocol, the file read back, and comparisons that show spaces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "support/temp_dir.h"
#include "support/visible_text.h"
#include "writer/text_writer.h"

// The one door to the writer's private members; the writer names it its friend.
class TTextWriterTestAccess {
 public:
  static void RecordCell(TTextWriter& writer, std::int32_t width, std::string rest) {
    writer.RecordCell(width, std::move(rest));
  }
  static std::pair<std::string, std::string> SplitCellText(TTextWriter& writer, std::string text, std::int32_t width) {
    return writer.SplitCellText(std::move(text), width);
  }
  static void WritePaddedCell(TTextWriter& writer, std::string text, std::int32_t width) {
    writer.WritePaddedCell(std::move(text), width);
  }
  static std::int32_t ValueCellWidth(TTextWriter& writer, TTextWriter::TReportProperty property) {
    return writer.ValueCellWidth(property);
  }
  static std::uint64_t CommitCount(const TTextWriter& writer) { return writer.textOutput.CommitCount(); }
};

// A text writer whose table geometry and row state a test may set and read.
class TLayoutWriter : public TTextWriter {
 public:
  using TTextWriter::columnWidths;
  using TTextWriter::continuationText;
  using TTextWriter::nameColumnWidth;
  using TTextWriter::nextColumn;
  using TTextWriter::tableWidth;
  using TWriter::tableMode;

  void SetGeometry(std::int32_t mode, std::int32_t width, std::int32_t nameWidth = 0) {
    tableMode = mode;
    tableWidth = width;
    nameColumnWidth = nameWidth;
  }
  // A recording cell as a cell operation writes it: its first line, then its record.
  void WriteRecordedCell(const std::string& text, std::int32_t width) {
    auto [line, rest] = TTextWriterTestAccess::SplitCellText(*this, text, width);
    TTextWriterTestAccess::WritePaddedCell(*this, line, width);
    TTextWriterTestAccess::RecordCell(*this, width, rest);
  }
};

inline std::string Spaces(std::size_t count) { return std::string(count, ' '); }
inline std::string Dashes(std::size_t count) { return std::string(count, '-'); }

// A writer on "<dir>/report.txt", opened by BeginReport.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NORXNXA20::TCIMContext context;
    context["filename"] = NORXNXA20::TCIMValue(directory / "report");
    writer.BeginReport(NORXNXA20::PCIMNamespace(), context, "");
  }

  // Everything in the file now; what the writer's operations left in it when they returned.
  std::string FileText() const { return ReadFile(directory / "report.txt"); }

  TTempDir directory;
  TLayoutWriter writer;
};
