// The header rows of a column table.
#include "platform/report/header_rows.h"

#include <algorithm>
#include <string>

#include "platform/report/property_text.h"
#include "platform/report/word_break.h"
#include "text_rules/control_escape.h"

namespace NHeaderRows {

namespace {

// A header cell without a line of its label here: a label of one blank, which the writer fills.
const char* const kBlankLabel = " ";

// The label the writer shows as line, a line of a label escaped already: the writer escapes what
// it is given, so each "\xNN" goes back to its byte (every backslash of an escaped text begins
// one); one that the line's end cut stays as it reads.
std::string WriterLabel(const std::string& line) {
  return line.find('\\') == std::string::npos ? line : NControlEscape::DecodeHexEscapes(line);
}

}  // namespace

std::vector<std::string> Labels(NORXNXA20::ICIMClass& cimClass,
                                const std::vector<TReportParameters::TReportProperty>& columns) {
  std::vector<std::string> labels;
  labels.reserve(columns.size());
  for (const TReportParameters::TReportProperty& column : columns) {
    labels.push_back(NReportText::HeaderLabel(cimClass, column));
  }
  return labels;
}

void GiveLabel(TReportParameters::TReportProperty& column, const std::string& shownLabel) {
  // An empty label would send the writer to the declaration all the same.
  if (shownLabel.empty() || shownLabel == column.label) return;
  if (NControlEscape::EscapeControls(shownLabel) == shownLabel) column.label = shownLabel;
}

TLabelMeasure Measure(const std::string& shownLabel) {
  return {NWordBreak::ParagraphWidth(shownLabel), NWordBreak::MeasureParagraph(shownLabel).widestWord};
}

void Write(TWriter& writer, const NORXNXA20::PCIMClass& cimClass,
           const std::vector<TReportParameters::TReportProperty>& columns, const std::vector<std::string>& shownLabels,
           const std::vector<std::int32_t>& cellWidths) {
  std::vector<std::vector<std::string>> lines;
  lines.reserve(columns.size());
  std::size_t rows = 1;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    lines.push_back(NWordBreak::WholeCellLines(shownLabels[i], cellWidths[i]));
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
      line.label = labelled ? WriterLabel(lines[i][row]) : std::string(kBlankLabel);
      writer.WriteTableHeaderCell(cimClass, line);
    }
    writer.EndTableRow();
  }
}

}  // namespace NHeaderRows
