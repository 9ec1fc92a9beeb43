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
#include "support/text_writer_access.h"
#include "support/visible_text.h"
#include "writer/text_writer.h"

// A text writer whose table geometry and row state a test may set and read.
class TLayoutWriter : public TTextWriter {
 public:
  using TTextWriter::columnWidths;
  using TTextWriter::continuationText;
  using TTextWriter::nameColumnWidth;
  using TTextWriter::nextColumn;
  using TTextWriter::tableWidth;
  using TWriter::cimNamespace;
  using TWriter::outputName;
  using TWriter::tableMode;

  void SetGeometry(std::int32_t mode, std::int32_t width, std::int32_t nameWidth = 0) {
    tableMode = mode;
    tableWidth = width;
    nameColumnWidth = nameWidth;
  }
  // A recording cell as a cell operation writes it: its first line, then its record.
  void WriteRecordedCell(const std::string& text, std::int32_t width) {
    TTextWriterTestAccess::WriteRecordedCell(*this, text, width);
  }
};

// A grid for WriteTable that owns its cells: rows x columns texts, row after row.
struct TGrid {
  TGrid(std::int32_t rows, std::int32_t columns, std::vector<std::string> texts, std::vector<std::int32_t> percents,
        std::int32_t widthPercent = 100) {
    for (std::string& text : texts) cells.push_back({std::move(text)});
    table.columnPercents = std::move(percents);
    table.widthPercent = widthPercent;
    table.cellStride = columns;
    table.cells = cells.data();
    table.rowCount = rows;
    table.columnCount = columns;
  }
  std::vector<TReportTable::TCell> cells;
  TReportTable table;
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

  // The writer's publication cannot fail here; a throwing destructor would end the test program.
  ~LayoutTest() noexcept override {}

  // What the writer's operations have produced: the file, and what the writer still holds (a
  // file that ends inside a line fails the test).
  std::string FileText() { return TTextWriterTestAccess::ProducedText(writer); }

  TTempDir directory;
  TLayoutWriter writer;
};
