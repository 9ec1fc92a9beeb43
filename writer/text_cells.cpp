// Header, name and value cells, and the value-cell width rule.
#include "writer/cell_split.h"
#include "writer/layout.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

using namespace NTextLayout;

std::int32_t TTextWriter::ColumnPercent(const std::string& text) {
  // Cells come column by column, so the search starts after the percent found last.
  const std::size_t kept = convertedPercents.size();
  for (std::size_t tried = 0; tried < kept; ++tried) {
    lastPercentFound = lastPercentFound + 1 < kept ? lastPercentFound + 1 : 0;
    const TConvertedPercent& converted = convertedPercents[lastPercentFound];
    if (converted.text == text) return converted.percent;
  }
  // A refused percent throws here and is asked again at the next cell, which fails the same way.
  const std::int32_t percent = TReportParameters::ConvertPercent(text);
  constexpr std::size_t kColumnsKept = 16;  // more than any report's table has
  if (convertedPercents.size() < kColumnsKept) convertedPercents.push_back({text, percent});
  return percent;
}

std::int32_t TTextWriter::ValueCellWidth(TReportProperty& property) {
  if (tableMode == kNameValueTableMode) return NameValueCellWidth(tableWidth, nameColumnWidth);
  return ColumnCellWidth(tableWidth, ColumnPercent(property.GetColumnWidth()));
}

void TTextWriter::WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) {
  RunOutputOperation([&](std::string&) {
    std::int32_t width = 0;
    if (tableMode == kNameValueTableMode) {
      // The header is the name column of its row: recorded before the label is fetched, so that
      // continuation lines of the row's value show a blank cell under it.
      width = nameColumnWidth;
      nextColumn = 1;
      RecordCell(width, std::string());
    } else {
      width = ValueCellWidth(property);
    }
    AppendPaddedCell(GetTableHeaderLabel(*cimClass, property, TCIMContext()), width);
  });
}

void TTextWriter::WriteNameCell(const PCIMPropertyDecl& declaration) {
  RunOutputOperation([&](std::string&) { AppendPaddedCell(GetDisplayName(declaration), nameColumnWidth); });
}

void TTextWriter::WriteFirstLineValueCell(TReportProperty property, std::string value) {
  RunOutputOperation([&](std::string&) {
    const std::int32_t width = ValueCellWidth(property);
    // The rest is dropped, so the cursor saves copying it.
    TCellCursor text(std::move(value));
    text.NextLine(width, truncation, cellText);
    AppendPaddedCellText(width);
  });
}

void TTextWriter::WriteValueCell(std::string value, TReportProperty property) {
  RunOutputOperation([&](std::string&) { AppendPaddedCell(std::move(value), ValueCellWidth(property)); });
}

void TTextWriter::WriteSensorCell(PCIMInstance instance, TReportProperty property) {
  RunOutputOperation([&](std::string&) {
    const std::int32_t width = ValueCellWidth(property);
    AppendPaddedCell(GetNumericSensorValue(instance, false), width);
  });
}
