// The section of a class shown as name/value tables, one per instance; collected data is one too.
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMProperty;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;

// The values of the instance's key properties, else its place among its class's instances.
std::string InstanceLabel(const PCIMInstance& instance, std::size_t index) {
  std::string label;
  for (const PCIMProperty& property : instance->GetProperties(TCIMContext())) {
    const PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
    if (declaration->IsKey(TCIMContext())) {
      if (!label.empty()) {
        label += ", ";
      }
      label += ValueText(property->GetValue(TCIMContext()), ",");
    }
  }
  return label.empty() ? "Instance " + std::to_string(index + 1) : label;
}

}  // namespace

void WriteNameValueTables(TWriter& writer, const TReportedClass& entry, bool collection) {
  const bool named = entry.instances.size() > 1;
  for (std::size_t i = 0; i < entry.instances.size(); ++i) {
    const PCIMInstance& instance = entry.instances[i];
    if (named) {
      writer.WriteSubsectionHeading(InstanceLabel(instance, i), 0, 0);
    }
    writer.BeginNameValueTable(FullWidth, NameColumnWidth, 0);
    for (const PCIMProperty& property : instance->GetProperties(TCIMContext())) {
      const PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
      const bool rowFlag = false;
      writer.BeginTableRow(rowFlag);
      writer.WriteNameCell(declaration);
      if (collection) {
        writer.WriteCollectionValueCell(instance, property);
      } else {
        writer.WritePropertyValueCell(instance, property);
      }
      writer.EndTableRow();
    }
    writer.EndTable();
  }
}

}  // namespace NReportDriver
