// The section of a class of sensors: one column table, the reading in its own kind of cell.
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;

}  // namespace

void WriteSensorTable(TWriter& writer, const NORXNXA20::PCIMNamespace& cimNamespace, const TReportedClass& entry) {
  const TClassDefinition& definition = *entry.definition;
  const PCIMClass cimClass = cimNamespace->GetClass(entry.className, TCIMContext());
  std::vector<TReportProperty> properties;
  for (const TColumnDefinition& column : definition.columns) {
    properties.push_back(column.MakeReportProperty());
  }
  const bool rowFlag = false;
  writer.BeginTable(FullWidth, 0, 0);
  writer.BeginTableRow(rowFlag);
  for (const TReportProperty& property : properties) {
    writer.WriteTableHeaderCell(cimClass, property);
  }
  writer.EndTableRow();
  writer.WriteTableRule();
  for (const PCIMInstance& instance : entry.instances) {
    writer.BeginTableRow(rowFlag);
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const TReportProperty& property = properties[i];
      if (property.propertyName == definition.readingProperty) {
        writer.WriteSensorCell(instance, property);
      } else if (i == 0) {
        writer.WriteFirstLineValueCell(property, ShownText(instance, property.propertyName, ", "));
      } else {
        writer.WriteValueCell(ShownText(instance, property.propertyName, ", "), property);
      }
    }
    writer.EndTableRow();
  }
  writer.EndTable();
}

}  // namespace NReportDriver
