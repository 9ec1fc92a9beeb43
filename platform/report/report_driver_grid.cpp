// TGrid: a table of plain cell texts that the report driver writes through WriteTable.
#include "platform/report/report_driver_grid.h"

#include <utility>

namespace NReportDriver {

TGrid::TGrid(std::vector<std::int32_t> columnPercents) : percents(std::move(columnPercents)) {}

void TGrid::AddRow(std::vector<std::string> row) {
  row.resize(percents.size());
  for (std::string& text : row) {
    cells.push_back(TReportTable::TCell{std::move(text)});
  }
}

void TGrid::Write(TWriter& writer) {
  TReportTable table;
  table.columnPercents = percents;
  table.widthPercent = 100;
  table.beginTableFlag = false;
  table.ruleAfterFirstRow = true;  // the first row names the columns
  table.cellStride = static_cast<std::int32_t>(percents.size());
  table.columnCount = table.cellStride;
  table.rowCount = table.cellStride == 0 ? 0 : static_cast<std::int32_t>(cells.size() / percents.size());
  table.cells = cells.data();
  table.transposed = false;
  writer.WriteTable(table);
}

}  // namespace NReportDriver
