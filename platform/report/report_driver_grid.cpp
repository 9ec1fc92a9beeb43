// TGrid: a table of plain cell texts that the report driver writes through WriteTable.
#include "platform/report/report_driver_grid.h"

#include <algorithm>
#include <utility>

#include "platform/report/column_sizing.h"
#include "platform/report/expected_cell.h"
#include "platform/report/page_width_scope.h"
#include "platform/report/word_break.h"

namespace NReportDriver {

namespace {

// A grid spans the line.
constexpr std::int32_t kGridPercent = 100;

}  // namespace

TGrid::TGrid(std::size_t columnCount, THeader gridHeader) : columns(columnCount), header(gridHeader) {}

void TGrid::AddRow(std::vector<std::vector<std::string>> row) {
  row.resize(columns);
  for (std::vector<std::string>& cell : row) paragraphs.push_back(std::move(cell));
}

void TGrid::AddTextRow(const std::vector<std::string>& row) {
  std::vector<std::vector<std::string>> cellsOfRow;
  for (const std::string& text : row) cellsOfRow.push_back({text});
  AddRow(std::move(cellsOfRow));
}

void TGrid::Write(TWriter& writer) {
  std::vector<NColumnSizing::TColumnContent> contents(columns);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    NColumnSizing::TColumnContent& content = contents[i % columns];
    const NWordBreak::TMeasure measure = NWordBreak::Measure(paragraphs[i]);
    content.widestLine = std::max(content.widestLine, measure.widestPhrase);
    content.widestWord = std::max(content.widestWord, measure.widestWord);
  }
  const std::int32_t tableWidth = NExpectedCell::TableWidth(kGridPercent, NPageWidthScope::Of(writer));
  std::vector<std::vector<std::size_t>> groups;
  if (splits) {
    groups = NColumnSizing::GroupsThatFit(contents, tableWidth, NColumnSizing::TCellRule::Grid);
  } else {
    groups.emplace_back();
    for (std::size_t c = 0; c < columns; ++c) groups.back().push_back(c);
  }
  for (const std::vector<std::size_t>& group : groups) WriteColumns(writer, contents, group, tableWidth);
}

void TGrid::WriteColumns(TWriter& writer, const std::vector<NColumnSizing::TColumnContent>& contents,
                         const std::vector<std::size_t>& group, std::int32_t tableWidth) {
  TReportTable table;
  if (header == THeader::None && columns == 2) {
    const std::int32_t names =
        std::min(NColumnSizing::NeededPercent(contents[0], tableWidth, NColumnSizing::TCellRule::Grid), kGridPercent / 2);
    table.columnPercents = {names, kGridPercent - names};
  } else {
    std::vector<NColumnSizing::TColumnContent> shown;
    for (const std::size_t c : group) shown.push_back(contents[c]);
    table.columnPercents = NColumnSizing::ChoosePercents(shown, tableWidth, NColumnSizing::TCellRule::Grid);
  }
  cells.clear();
  const std::size_t rows = columns == 0 ? 0 : paragraphs.size() / columns;
  cells.reserve(rows * group.size());  // the cells are known: their list is made once
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      const std::int32_t width = NExpectedCell::GridCellWidth(tableWidth, table.columnPercents[i]);
      cells.push_back(
          TReportTable::TCell{NWordBreak::BreakLines(paragraphs[row * columns + group[i]], width, NWordBreak::TCellKind::Regrid)});
    }
  }
  table.widthPercent = kGridPercent;
  table.beginTableFlag = false;
  table.ruleAfterFirstRow = header == THeader::FirstRow;  // the first row names the columns
  table.cellStride = static_cast<std::int32_t>(group.size());
  table.columnCount = table.cellStride;
  table.rowCount = static_cast<std::int32_t>(rows);
  table.cells = cells.data();
  table.transposed = false;
  writer.WriteTable(table);
}

}  // namespace NReportDriver
