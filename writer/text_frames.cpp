// Headings and table frames: section and sub-section headings, borders and rules.
#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"
#include "writer/written_text.h"

using namespace NTextLayout;

// Needs tableWidth set beforehand, because the border is drawn from it; the three Begin operations
// therefore compute their widths first.
void TTextWriter::AppendTopBorder() {
  convertedPercents.clear();  // a new table, whose columns may have other percents
  AppendFrameLine(kBorderCorner);
}

// Appends straight to the output buffer without opening an operation, so callers must already be
// inside RunOutputOperation for the line to be committed.
void TTextWriter::AppendFrameLine(char end) {
  std::string& text = textOutput.Text();
  text += end;
  text.append(static_cast<std::size_t>(FrameStretch(tableWidth)), kStretch);
  text += end;
  text += kLineEnd;
}

void TTextWriter::WriteSectionHeading(const std::string& title, std::int32_t, std::int32_t) {
  RunOutputOperation([&](std::string& text) {
    text += kLineEnd;
    text += kLineEnd;
    text += kTitleIndent;
    AppendWritten(text, title);
    text += kLineEnd;
    // The underline follows the page width, not the length of the title.
    text.append(static_cast<std::size_t>(UnderlineLength(pageWidth)), kUnderline);
    text += kLineEnd;
    text += kLineEnd;
  });
}

void TTextWriter::WriteSubsectionHeading(const std::string& heading, std::int32_t, std::int32_t) {
  RunOutputOperation([&](std::string& text) {
    text += kSubsectionIndent;
    AppendWritten(text, heading);
    text += kLineEnd;
  });
}

void TTextWriter::BeginTable(std::string widthPercent, std::int32_t, std::int32_t) {
  RunOutputOperation([&](std::string&) {
    // A percent that ConvertPercent refuses by throwing leaves the old tableWidth in place and no
    // border written.
    tableWidth = TableWidth(TReportParameters::ConvertPercent(std::move(widthPercent)), pageWidth);
    AppendTopBorder();
  });
}

void TTextWriter::BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent, std::int32_t) {
  RunOutputOperation([&](std::string&) {
    // Name/value mode holds even when a percent below is refused.
    tableMode = kNameValueTableMode;
    // Must precede the name column, whose width is worked out from this new tableWidth.
    tableWidth = NameValueTableWidth(TReportParameters::ConvertPercent(std::move(tableWidthPercent)), pageWidth);
    nameColumnWidth = NameColumnWidth(tableWidth, TReportParameters::ConvertPercent(std::move(nameColumnPercent)));
    AppendTopBorder();
  });
}

// Takes the percent as a number, so nothing is converted; WriteGrid calls this inside its own
// operation, and the commit then waits for the outer one.
void TTextWriter::BeginFixedWidthTable(std::int32_t widthPercent, bool) {
  RunOutputOperation([&](std::string&) {
    tableWidth = FixedTableWidth(widthPercent, pageWidth);
    AppendTopBorder();
  });
}

void TTextWriter::WriteTableRule() {
  RunOutputOperation([&](std::string&) { AppendFrameLine(kRuleEnd); });
}

void TTextWriter::EndTable() {
  RunOutputOperation([&](std::string& text) {
    // Ends name/value mode, so that later value cells are sized by their column percent again.
    tableMode = kColumnTableMode;
    AppendFrameLine(kBorderCorner);
    text += kLineEnd;
  });
}
