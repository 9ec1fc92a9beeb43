// TGrid: a table of plain cell texts that the report driver writes through WriteTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/report_table.h"
#include "platform/report/column_sizing.h"
#include "writer/writer.h"

namespace NReportDriver {

// A grid of cell texts for WriteTable; the record points into the cells this object owns. The
// first row names the columns; a grid of two columns without a header is one of names and
// values, its first column as wide as the names need (at most half) and the values the rest.
// Before the grid is written its column percents are chosen from the texts, and each text is
// broken at word boundaries for its cell. The texts are shown texts: what comes from the
// namespace is escaped before it is added (value texts come so already), so that no text is
// escaped twice.
class TGrid {
 public:
  enum class THeader { FirstRow, None };
  explicit TGrid(std::size_t columnCount, THeader header = THeader::FirstRow);

  // One row; each cell is its paragraphs (lines of the cell), which may be none.
  void AddRow(std::vector<std::vector<std::string>> row);
  // A row of one-paragraph cells.
  void AddTextRow(const std::vector<std::string>& row);
  // The first column names the row: where the columns do not fit the page with their words whole,
  // the grid is written as several, each led by the first column, as a column table is.
  void LeadFurtherGridsWithTheFirstColumn() { splits = true; }
  void Write(TWriter& writer);

 private:
  // One grid of the columns of the group, in their order.
  void WriteColumns(TWriter& writer, const std::vector<NColumnSizing::TColumnContent>& contents,
                    const std::vector<std::size_t>& group, std::int32_t tableWidth);

  std::size_t columns;
  THeader header;
  bool splits = false;
  std::vector<std::vector<std::string>> paragraphs;  // one entry per cell, row after row
  std::vector<TReportTable::TCell> cells;
};

}  // namespace NReportDriver
