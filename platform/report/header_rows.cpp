// The header rows of a column table.
#include "platform/report/header_rows.h"

#include <algorithm>
#include <string>

#include "platform/report/property_text.h"
#include "platform/report/word_break.h"

namespace NHeaderRows {

namespace {

// A header cell without a line of its label here: a label of one blank, which the writer fills.
const char* const kBlankLabel = " ";

}  // namespace

TLabelMeasure Measure(NORXNXA20::ICIMClass& cimClass, const TReportParameters::TReportProperty& column) {
  const std::vector<std::string> label = {NReportText::HeaderLabel(cimClass, column)};
  const NWordBreak::TMeasure words = NWordBreak::Measure(label);
  return {NWordBreak::WidestParagraph(label), words.widestWord};
}

void Write(TWriter& writer, const NORXNXA20::PCIMClass& cimClass,
           const std::vector<TReportParameters::TReportProperty>& columns, const std::vector<std::int32_t>& cellWidths) {
  std::vector<std::vector<std::string>> lines;
  std::size_t rows = 1;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    lines.push_back(NWordBreak::WholeCellLines(NReportText::HeaderLabel(*cimClass, columns[i]), cellWidths[i]));
    rows = std::max(rows, lines.back().size());
  }
  const bool rowFlag = false;
  for (std::size_t row = 0; row < rows; ++row) {
    writer.BeginTableRow(rowFlag);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (rows == 1) {
        writer.WriteTableHeaderCell(cimClass, columns[i]);
        continue;
      }
      TReportParameters::TReportProperty line = columns[i];
      const bool labelled = row < lines[i].size() && !lines[i][row].empty();
      line.label = labelled ? lines[i][row] : std::string(kBlankLabel);
      writer.WriteTableHeaderCell(cimClass, line);
    }
    writer.EndTableRow();
  }
}

}  // namespace NHeaderRows
