// The section of a class shown in columns: its table, its wrapped property, and the tables it hosts.
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;

// A long value, such as a processor's flags, in a grid that wraps it over as many lines as it
// needs: one row per instance that has it, named by the value of the table's first column.
void WriteWrappedProperty(TWriter& writer, const TReportedClass& entry) {
  const TClassDefinition& definition = *entry.definition;
  if (definition.wrappedProperty.empty() || definition.columns.empty()) {
    return;
  }
  TGrid grid(WrappedColumns);
  const TColumnDefinition& nameColumn = definition.columns.front();
  grid.AddRow({nameColumn.label.empty() ? nameColumn.property : nameColumn.label,
               definition.wrappedLabel.empty() ? definition.wrappedProperty : definition.wrappedLabel});
  bool any = false;
  for (const PCIMInstance& instance : entry.instances) {
    if (!instance->HasProperty(definition.wrappedProperty, TCIMContext())) {
      continue;
    }
    any = true;
    grid.AddRow({PropertyText(instance, nameColumn.property, " "),
                 PropertyText(instance, definition.wrappedProperty, " ")});
  }
  if (any) {
    grid.Write(writer);
  }
}

}  // namespace

void WriteColumnSection(TWriter& writer, const TReportedClass& entry, const std::vector<const TReportedClass*>& guests) {
  TReportParameters own;
  own.text2 = FullWidth;
  own.classes.push_back(entry.definition->MakeReportClass());
  if (!guests.empty() && !entry.definition->tableTitle.empty()) {
    own.flag1 = true;
    own.classes.front().text2 = entry.definition->tableTitle;
  }
  writer.WriteParameterReport(own);
  WriteWrappedProperty(writer, entry);
  if (guests.empty()) {
    return;
  }
  TReportParameters hosted;
  hosted.flag1 = true;  // each hosted table under its own sub-heading
  hosted.text2 = FullWidth;
  for (const TReportedClass* guest : guests) {
    hosted.classes.push_back(guest->definition->MakeReportClass());
  }
  writer.WriteSecondParameterReport(hosted);
}

}  // namespace NReportDriver
