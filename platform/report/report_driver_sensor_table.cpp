// The section of a class of sensors: one column table sized to its texts, the reading in its own
// kind of cell.
#include "platform/report/column_sizing.h"
#include "platform/report/expected_cell.h"
#include "platform/report/header_rows.h"
#include "platform/report/property_text.h"
#include "platform/report/report_driver_sections.h"
#include "platform/report/word_break.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;

}  // namespace

void WriteSensorTable(TWriter& writer, const NORXNXA20::PCIMNamespace& cimNamespace, const TReportedClass& entry) {
  const TClassDefinition& definition = *entry.definition;
  const PCIMClass cimClass = cimNamespace->GetClass(entry.className, TCIMContext());
  // Each record is filled where it stands: one returned would be copied, records having no move.
  std::vector<TReportProperty> properties(definition.columns.size());
  for (std::size_t i = 0; i < properties.size(); ++i) definition.columns[i].FillReportProperty(properties[i]);
  // The texts of every row, to size the columns by before the table starts.
  std::vector<std::vector<std::string>> texts;
  for (const PCIMInstance& instance : entry.instances) {
    std::vector<std::string> row;
    for (const TReportProperty& property : properties) {
      row.push_back(property.propertyName == definition.readingProperty
                        ? NReportText::NumericSensorText(instance, false)
                        : ShownText(instance, property.propertyName, ", "));
    }
    texts.push_back(std::move(row));
  }
  // Each label is looked up once, for the sizing and the header rows.
  const std::vector<std::string> labels = NHeaderRows::Labels(*cimClass, properties);
  std::vector<NColumnSizing::TColumnContent> contents;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    // Sensor cells are not broken: every text counts as one word. The label may be.
    std::vector<std::string> column;
    for (const std::vector<std::string>& row : texts) column.push_back(row[i]);
    const std::size_t widest = NWordBreak::WidestParagraph(column);
    const NHeaderRows::TLabelMeasure label = NHeaderRows::Measure(labels[i]);
    contents.push_back({widest, widest, false, label.line, label.word});
  }
  const std::int32_t tableWidth = FullTableWidth(writer);
  const std::vector<std::int32_t> percents = NColumnSizing::ChoosePercents(contents, tableWidth);
  std::vector<std::int32_t> cellWidths;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    properties[i].columnWidth = std::to_string(percents[i]);
    NHeaderRows::GiveLabel(properties[i], labels[i]);
    cellWidths.push_back(NExpectedCell::ColumnCellWidth(tableWidth, percents[i]));
  }
  const bool rowFlag = false;
  writer.BeginTable(FullWidth, 0, 0);
  NHeaderRows::Write(writer, cimClass, properties, labels, cellWidths);
  writer.WriteTableRule();
  for (std::size_t row = 0; row < entry.instances.size(); ++row) {
    const PCIMInstance& instance = entry.instances[row];
    writer.BeginTableRow(rowFlag);
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const TReportProperty& property = properties[i];
      if (property.propertyName == definition.readingProperty) {
        writer.WriteSensorCell(instance, property);
      } else if (i == 0) {
        writer.WriteFirstLineValueCell(property, texts[row][i]);
      } else {
        writer.WriteValueCell(texts[row][i], property);
      }
    }
    writer.EndTableRow();
  }
  writer.EndTable();
}

}  // namespace NReportDriver
