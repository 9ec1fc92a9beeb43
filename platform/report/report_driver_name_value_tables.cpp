// The section of a class shown as name/value tables, one per instance; collected data is one too.
#include <algorithm>

#include "inventory_report/collection_sample.h"
#include "text_rules/control_escape.h"
#include "platform/report/expected_cell.h"
#include "platform/report/property_text.h"
#include "platform/report/report_driver_sections.h"
#include "platform/report/word_break.h"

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

TReportProperty RowProperty(const std::string& name, std::int32_t namePercent) {
  TReportProperty property;
  property.propertyName = name;
  property.columnWidth = std::to_string(namePercent);
  return property;
}

// The text the writer's collection cell reads of the property, and regroups when it is a sample.
std::string CollectionText(const PCIMInstance& instance, const std::string& name) {
  return ShownText(instance, name, ",");
}

// The sample rows of the definition whose every property the instance holds as a sample.
std::vector<const TClassDefinition::TSampleRow*> WholeSampleRows(const TReportedClass& entry,
                                                                 const PCIMInstance& instance) {
  std::vector<const TClassDefinition::TSampleRow*> rows;
  if (entry.definition == nullptr) return rows;
  for (const TClassDefinition::TSampleRow& row : entry.definition->sampleRows) {
    const bool whole = !row.properties.empty() &&
                       std::all_of(row.properties.begin(), row.properties.end(), [&](const std::string& name) {
                         return NCollectionSample::IsSampleText(CollectionText(instance, name));
                       });
    if (whole) rows.push_back(&row);
  }
  return rows;
}

// True when the definition leaves the property out of the class's tables.
bool Unshown(const TReportedClass& entry, const std::string& name) {
  if (entry.definition == nullptr) return false;
  const std::vector<std::string>& unshown = entry.definition->unshownProperties;
  return std::find(unshown.begin(), unshown.end(), name) != unshown.end();
}

// The sample row that shows the property, if any.
const TClassDefinition::TSampleRow* SampleRowOf(const std::vector<const TClassDefinition::TSampleRow*>& rows,
                                                const std::string& name) {
  for (const TClassDefinition::TSampleRow* row : rows) {
    if (std::find(row->properties.begin(), row->properties.end(), name) != row->properties.end()) return row;
  }
  return nullptr;
}

// One row of the sampled values, in the order of the row's properties, and its note.
void WriteSampleRow(TWriter& writer, const PCIMInstance& instance, const PCIMClass& cimClass,
                    const TClassDefinition::TSampleRow& row, std::int32_t namePercent) {
  std::string values;
  for (const std::string& name : row.properties) {
    values += (values.empty() ? "" : ", ") + NCollectionSample::SampledValue(CollectionText(instance, name));
  }
  TReportProperty property = RowProperty(row.properties.front(), namePercent);
  property.label = row.label;
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  writer.WriteTableHeaderCell(cimClass, property);
  writer.WriteValueCell(row.note.empty() ? values : values + " " + row.note, property);
  writer.EndTableRow();
}

// A row of the property's display name and its value, broken for the value cell; sizes also
// as exact counts.
void WriteValueRow(TWriter& writer, const PCIMInstance& instance, const PCIMClass& cimClass, const std::string& name,
                   std::int32_t namePercent) {
  const TReportProperty property = RowProperty(name, namePercent);
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  writer.WriteTableHeaderCell(cimClass, property);
  {
    const NExpectedCell::TCell cell = {NameValueCellWidth(writer, namePercent), true,
                                       NWordBreak::TCellKind::Recorded};
    const NExpectedCell::TExpectation expectation(&writer, cell);
    writer.WriteInstanceCell(instance, property);
  }
  writer.EndTableRow();
}

void WriteOmissionRow(TWriter& writer, const PCIMClass& cimClass, const TOmission& omission, std::int32_t namePercent) {
  const TReportProperty property = RowProperty(omission.propertyName, namePercent);
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  writer.WriteTableHeaderCell(cimClass, property);
  writer.WriteValueCell(NControlEscape::EscapeControls(OmissionText("", false, omission.reason)), property);
  writer.EndTableRow();
}

// The name column of the section's tables: as wide as the longest label of any of them, so that
// the tables of several instances stand aligned.
std::int32_t SectionNamePercent(TWriter& writer, const TReportedClass& entry, bool collection) {
  std::size_t labelWidth = 0;
  const auto measure = [&labelWidth](const std::string& label) {
    labelWidth = std::max(labelWidth, NWordBreak::ParagraphWidth(label));
  };
  for (const PCIMInstance& instance : entry.instances) {
    const PCIMClass cimClass = instance->GetClass(TCIMContext());
    const std::vector<const TClassDefinition::TSampleRow*> sampleRows =
        collection ? WholeSampleRows(entry, instance) : std::vector<const TClassDefinition::TSampleRow*>();
    for (const TClassDefinition::TSampleRow* row : sampleRows) measure(row->label);
    for (const PCIMProperty& property : instance->GetProperties(TCIMContext())) {
      if (Unshown(entry, property->GetName(TCIMContext()))) continue;
      if (collection) {
        if (SampleRowOf(sampleRows, property->GetName(TCIMContext())) != nullptr) continue;
        measure(NReportText::DisplayName(property->GetDeclaration(TCIMContext())));
      } else {
        measure(NReportText::HeaderLabel(*cimClass, RowProperty(property->GetName(TCIMContext()), 0)));
      }
    }
    for (const TOmission& omission : entry.omissions) {
      measure(NReportText::HeaderLabel(*cimClass, RowProperty(omission.propertyName, 0)));
    }
  }
  return NameColumnPercent(writer, labelWidth);
}

}  // namespace

void WriteNameValueTables(TWriter& writer, const TReportedClass& entry, bool collection) {
  const std::int32_t namePercent = SectionNamePercent(writer, entry, collection);
  const bool named = entry.instances.size() > 1;
  for (std::size_t i = 0; i < entry.instances.size(); ++i) {
    const PCIMInstance& instance = entry.instances[i];
    if (named) {
      writer.WriteSubsectionHeading(InstanceLabel(instance, i), 0, 0);
    }
    const PCIMClass cimClass = instance->GetClass(TCIMContext());
    const std::vector<PCIMProperty> properties = instance->GetProperties(TCIMContext());
    writer.BeginNameValueTable(FullWidth, std::to_string(namePercent), 0);
    const std::vector<const TClassDefinition::TSampleRow*> sampleRows =
        collection ? WholeSampleRows(entry, instance) : std::vector<const TClassDefinition::TSampleRow*>();
    std::vector<const TClassDefinition::TSampleRow*> sampleRowsWritten;
    const auto writeProperty = [&](const PCIMProperty& property) {
      const std::string name = property->GetName(TCIMContext());
      if (Unshown(entry, name)) return;
      // A sample row stands where the first of its properties would.
      if (const TClassDefinition::TSampleRow* row = SampleRowOf(sampleRows, name)) {
        if (std::find(sampleRowsWritten.begin(), sampleRowsWritten.end(), row) == sampleRowsWritten.end()) {
          WriteSampleRow(writer, instance, cimClass, *row, namePercent);
          sampleRowsWritten.push_back(row);
        }
        return;
      }
      // Only a sample is regrouped; any other value of collected data reads as in any table.
      if (collection && NCollectionSample::IsSampleText(CollectionText(instance, name))) {
        const PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
        const bool rowFlag = false;
        writer.BeginTableRow(rowFlag);
        writer.WriteNameCell(declaration);
        writer.WriteCollectionValueCell(instance, property);
        writer.EndTableRow();
      } else {
        WriteValueRow(writer, instance, cimClass, name, namePercent);
      }
    };
    // The instance's properties come in the order of the class's declarations; a property the run
    // could not read stands where it is declared, among the others.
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
        WriteOmissionRow(writer, cimClass, entry.omissions[o], namePercent);
        omissionWritten[o] = true;
      }
    }
    for (; next < properties.size(); ++next) writeProperty(properties[next]);
    for (std::size_t o = 0; o < entry.omissions.size(); ++o) {
      if (!omissionWritten[o]) WriteOmissionRow(writer, cimClass, entry.omissions[o], namePercent);
    }
    writer.EndTable();
  }
}

}  // namespace NReportDriver
