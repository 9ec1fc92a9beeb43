// Headings and table frames: section and sub-section headings, borders and rules.
#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

using namespace NTextLayout;

void TTextWriter::AppendFrameLine(char end) {
  std::string& text = textOutput.Text();
  text += end;
  text.append(static_cast<std::size_t>(FrameStretch(tableWidth)), kStretch);
  text += end;
  text += kLineEnd;
}

void TTextWriter::WriteSectionHeading(const std::string& title, std::int32_t, std::int32_t) {
  TOutputOperation operation(textOutput);
  std::string& text = textOutput.Text();
  text += kLineEnd;
  text += kLineEnd;
  text += kTitleIndent;
  text += title;
  text += kLineEnd;
  text.append(static_cast<std::size_t>(kUnderlineLength), kUnderline);
  text += kLineEnd;
  text += kLineEnd;
  operation.Finish();
}

void TTextWriter::WriteSubsectionHeading(const std::string& heading, std::int32_t, std::int32_t) {
  TOutputOperation operation(textOutput);
  std::string& text = textOutput.Text();
  text += kSubsectionIndent;
  text += heading;
  text += kLineEnd;
  operation.Finish();
}

void TTextWriter::BeginTable(std::string widthPercent, std::int32_t, std::int32_t) {
  TOutputOperation operation(textOutput);
  tableWidth = TableWidth(TReportParameters::ConvertPercent(std::move(widthPercent)));
  AppendFrameLine(kBorderCorner);
  operation.Finish();
}

void TTextWriter::BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent, std::int32_t) {
  TOutputOperation operation(textOutput);
  // Name/value mode holds even when a percent below is refused.
  tableMode = 1;
  tableWidth = NameValueTableWidth(TReportParameters::ConvertPercent(std::move(tableWidthPercent)));
  nameColumnWidth = NameColumnWidth(tableWidth, TReportParameters::ConvertPercent(std::move(nameColumnPercent)));
  AppendFrameLine(kBorderCorner);
  operation.Finish();
}

void TTextWriter::BeginFixedWidthTable(std::int32_t widthPercent, bool) {
  TOutputOperation operation(textOutput);
  tableWidth = FixedTableWidth(widthPercent);
  AppendFrameLine(kBorderCorner);
  operation.Finish();
}

void TTextWriter::WriteTableRule() {
  TOutputOperation operation(textOutput);
  AppendFrameLine(kRuleEnd);
  operation.Finish();
}

void TTextWriter::EndTable() {
  TOutputOperation operation(textOutput);
  tableMode = 0;
  AppendFrameLine(kBorderCorner);
  textOutput.Text() += kLineEnd;
  operation.Finish();
}
