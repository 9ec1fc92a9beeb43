// WriteTable: a whole table from a prepared grid of cell texts.
#include <algorithm>
#include <string>
#include <vector>

#include "host/status.h"
#include "writer/cell_split.h"
#include "writer/layout.h"
#include "writer/report_failure.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

using namespace NTextLayout;

namespace {

// Refuses a grid that the printed shape would read beyond, before anything of it is written.
void CheckGrid(const TReportTable& table, std::int32_t printedRows, std::int32_t printedColumns) {
  if (printedRows == 0 || printedColumns == 0) return;
  if (table.columnPercents.size() < static_cast<std::size_t>(printedColumns)) {
    ThrowReportFailure("TEXT: table has " + std::to_string(table.columnPercents.size()) + " column percents for " +
                           std::to_string(printedColumns) + " columns",
                       NORXNXA20::NStatus::InvalidArgument);
  }
  // Either way round, the stored columns of a row must fit its stride.
  if (table.cells == nullptr || table.columnCount > table.cellStride) {
    ThrowReportFailure("TEXT: table grid of " + std::to_string(table.columnCount) + " columns has a stride of " +
                           std::to_string(table.cellStride) + " cells",
                       NORXNXA20::NStatus::InvalidArgument);
  }
}

}  // namespace

void TTextWriter::WriteTable(TReportTable& table) {
  const std::int32_t storedRows = std::max(table.rowCount, 0);
  const std::int32_t storedColumns = std::max(table.columnCount, 0);
  const std::int32_t printedRows = table.transposed ? storedColumns : storedRows;
  const std::int32_t printedColumns = table.transposed ? storedRows : storedColumns;
  CheckGrid(table, printedRows, printedColumns);

  RunOutputOperation([&](std::string& out) { WriteGrid(table, printedRows, printedColumns, out); });
}

void TTextWriter::WriteGrid(TReportTable& table, std::int32_t printedRows, std::int32_t printedColumns,
                            std::string& out) {
  BeginFixedWidthTable(table.widthPercent, table.beginTableFlag);

  // Without rows no column is printed, and columnPercents may be empty.
  std::vector<std::int32_t> widths(printedRows > 0 ? static_cast<std::size_t>(printedColumns) : 0);
  for (std::size_t column = 0; column < widths.size(); ++column) {
    widths[column] = GridCellWidth(tableWidth, table.columnPercents[column]);
  }
  std::vector<TCellCursor> texts(widths.size());
  const std::size_t stride = static_cast<std::size_t>(table.cellStride);

  for (std::int32_t row = 0; row < printedRows; ++row) {
    for (std::size_t column = 0; column < texts.size(); ++column) {
      const std::size_t stored =
          table.transposed ? column * stride + static_cast<std::size_t>(row) : static_cast<std::size_t>(row) * stride + column;
      texts[column].Take(table.cells[stored].text);
    }
    // Each pass prints one line of the row, and takes at least one character from every
    // unfinished text, even where the width takes none (0 or less, or a wide character at 1).
    bool moreLines = true;
    while (moreLines) {
      moreLines = false;
      const bool rowFlag = true;
      BeginTableRow(rowFlag);
      for (std::size_t column = 0; column < texts.size(); ++column) {
        texts[column].NextLineTakingSomething(std::max(widths[column], 0), truncation, cellText);
        AppendPaddedCellText(widths[column]);
        if (!texts[column].AtEnd()) moreLines = true;
      }
      out += kLineEnd;
      textOutput.CommitIfLarge();
    }
    if (row == 0 && table.ruleAfterFirstRow) WriteTableRule();
  }
  EndTable();
}
