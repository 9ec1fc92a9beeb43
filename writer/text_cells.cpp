// Header, name and value cells, and the value-cell width rule.
#include "writer/cell_split.h"
#include "writer/text_writer.h"
#include "writer/width_rules.h"

using namespace NTextLayout;

std::int32_t TTextWriter::ValueCellWidth(TReportProperty& property) {
  if (tableMode == 1) return NameValueCellWidth(tableWidth, nameColumnWidth);
  return ColumnCellWidth(tableWidth, TReportParameters::ConvertPercent(property.GetColumnWidth()));
}

void TTextWriter::WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) {
  TOutputOperation operation(textOutput);
  std::int32_t width = 0;
  if (tableMode == 1) {
    // The header is the name column of its row: recorded before the label is fetched, so that
    // continuation lines of the row's value show a blank cell under it.
    width = nameColumnWidth;
    nextColumn = 1;
    RecordCell(width, std::string());
  } else {
    width = ValueCellWidth(property);
  }
  const std::string label = GetTableHeaderLabel(*cimClass, property, TCIMContext());
  AppendPaddedCell(label, width);
  operation.Finish();
}

void TTextWriter::WriteNameCell(const PCIMPropertyDecl& declaration) {
  TOutputOperation operation(textOutput);
  const std::string name = GetDisplayName(declaration);
  AppendPaddedCell(name, nameColumnWidth);
  operation.Finish();
}

void TTextWriter::WriteFirstLineValueCell(TReportProperty property, std::string value) {
  TOutputOperation operation(textOutput);
  const std::int32_t width = ValueCellWidth(property);
  // The rest is dropped, so the cursor saves copying it.
  TCellCursor text(std::move(value));
  AppendPaddedCell(text.NextLine(width), width);
  operation.Finish();
}

void TTextWriter::WriteValueCell(std::string value, TReportProperty property) {
  TOutputOperation operation(textOutput);
  AppendPaddedCell(value, ValueCellWidth(property));
  operation.Finish();
}

void TTextWriter::WriteSensorCell(PCIMInstance instance, TReportProperty property) {
  TOutputOperation operation(textOutput);
  const std::int32_t width = ValueCellWidth(property);
  const std::string reading = GetNumericSensorValue(instance, false);
  AppendPaddedCell(reading, width);
  operation.Finish();
}
