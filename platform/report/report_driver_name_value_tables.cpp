// The section of a class shown as name/value tables, one per instance; collected data is one too.
#include "platform/report/control_escape.h"
#include "platform/report/expected_cell.h"
#include "platform/report/property_text.h"
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMClass;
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
  return label.empty() ? "Instance " + std::to_string(index + 1) : NControlEscape::EscapeControls(label);
}

TReportProperty RowProperty(const std::string& name) {
  TReportProperty property;
  property.propertyName = name;
  property.columnWidth = NameColumnWidth;
  return property;
}

// A row of the property's display name and its value, broken for the value cell; sizes also
// as exact counts.
void WriteValueRow(TWriter& writer, const PCIMInstance& instance, const PCIMClass& cimClass, const std::string& name) {
  const TReportProperty property = RowProperty(name);
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  writer.WriteTableHeaderCell(cimClass, property);
  {
    const NExpectedCell::TCell cell = {NameValueCellWidth(writer, NameColumnPercent), true,
                                       NWordBreak::TCellKind::Recorded};
    const NExpectedCell::TExpectation expectation(&writer, cell);
    writer.WriteInstanceCell(instance, property);
  }
  writer.EndTableRow();
}

void WriteOmissionRow(TWriter& writer, const PCIMClass& cimClass, const TOmission& omission) {
  const TReportProperty property = RowProperty(omission.propertyName);
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  writer.WriteTableHeaderCell(cimClass, property);
  writer.WriteValueCell(NControlEscape::EscapeControls(OmissionText("", false, omission.reason)), property);
  writer.EndTableRow();
}

}  // namespace

void WriteNameValueTables(TWriter& writer, const TReportedClass& entry, bool collection) {
  const bool named = entry.instances.size() > 1;
  for (std::size_t i = 0; i < entry.instances.size(); ++i) {
    const PCIMInstance& instance = entry.instances[i];
    if (named) {
      writer.WriteSubsectionHeading(InstanceLabel(instance, i), 0, 0);
    }
    const PCIMClass cimClass = instance->GetClass(TCIMContext());
    writer.BeginNameValueTable(FullWidth, NameColumnWidth, 0);
    const auto writeProperty = [&](const PCIMProperty& property) {
      if (collection) {
        const PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
        const bool rowFlag = false;
        writer.BeginTableRow(rowFlag);
        writer.WriteNameCell(declaration);
        writer.WriteCollectionValueCell(instance, property);
        writer.EndTableRow();
      } else {
        WriteValueRow(writer, instance, cimClass, property->GetName(TCIMContext()));
      }
    };
    // The instance's properties come in the order of the class's declarations; a property the run
    // could not read stands where it is declared, among the others.
    const std::vector<PCIMProperty> properties = instance->GetProperties(TCIMContext());
    std::vector<bool> omissionWritten(entry.omissions.size(), false);
    std::size_t next = 0;
    for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      const std::string& name = declaration->GetPropertyName(TCIMContext());
      if (next < properties.size() && properties[next]->GetName(TCIMContext()) == name) {
        writeProperty(properties[next++]);
        continue;
      }
      for (std::size_t o = 0; o < entry.omissions.size(); ++o) {
        if (omissionWritten[o] || entry.omissions[o].propertyName != name) continue;
        WriteOmissionRow(writer, cimClass, entry.omissions[o]);
        omissionWritten[o] = true;
      }
    }
    for (; next < properties.size(); ++next) writeProperty(properties[next]);
    for (std::size_t o = 0; o < entry.omissions.size(); ++o) {
      if (!omissionWritten[o]) WriteOmissionRow(writer, cimClass, entry.omissions[o]);
    }
    writer.EndTable();
  }
}

}  // namespace NReportDriver
