// The export writer's cells: each adds its shown text, and the value it read, to the row.
#include <utility>

#include "json_export/cell_text.h"
#include "writer/collection_groups.h"
#include "json_export/json_writer.h"
#include "writer/layout.h"

using namespace NTextLayout;

// Turns what the report library hands over for a cell into an entry of the row: an empty name, the
// shown text and, where one was read, the raw value. The names stay empty here because Record sets
// them by position once the row is complete. Cells read from an instance first pass through
// NoteRowInstance, which notes the class and property that Record copies into the row's record.
// BeginTableRow clears the row and these notes, so it has to run before a row's cells.
void TJsonWriter::AddCell(std::string shown, std::optional<NORXNXA20::TCIMValue> raw) {
  row.push_back({std::string(), NCellText::Shown(shown), std::move(raw)});
}

// The first instance cell settles the class, so a row mixing instances keeps the class of its
// first. The property is overwritten on each call, so in a name/value table the last such cell's
// property stands; in a column table it stays empty.
void TJsonWriter::NoteRowInstance(const PCIMInstance& instance, const std::string& property) {
  if (rowClass.empty()) rowClass = instance->GetClassName(TCIMContext());
  if (tableKind == TTableKind::NameValue) rowProperty = property;
}

void TJsonWriter::WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) {
  // In a name/value table the header is the row's name; in a column table it names a column.
  if (tableKind != TTableKind::NameValue) headerRow = true;
  std::string label = GetTableHeaderLabel(*cimClass, property, TCIMContext());
  // A column label is later joined with those of other header rows, hence OneLine. In a name/value
  // table headerRow is still false from BeginTableRow, and the label is kept as ordinary shown
  // text.
  row.push_back({std::string(), headerRow ? NCellText::OneLine(label) : NCellText::Shown(label), std::nullopt});
}

void TJsonWriter::WriteNameCell(const PCIMPropertyDecl& declaration) { AddCell(GetDisplayName(declaration)); }

void TJsonWriter::WriteFirstLineValueCell(TReportProperty, std::string value) {
  // Bypasses AddCell, which would pass the text through Shown instead of cutting it to its first
  // line.
  row.push_back({std::string(), NCellText::FirstLine(value), std::nullopt});
}

void TJsonWriter::WriteValueCell(std::string value, TReportProperty) { AddCell(std::move(value)); }

void TJsonWriter::WriteSensorCell(PCIMInstance instance, TReportProperty property) {
  NoteRowInstance(instance, property.GetProperty());
  // Stays empty when the instance lacks the property, which a record can tell apart from a
  // property read as null.
  std::optional<NORXNXA20::TCIMValue> raw;
  if (instance->HasProperty(property.GetProperty(), TCIMContext())) {
    raw = instance->GetPropertyValue(property.GetProperty(), TCIMContext());
  }
  AddCell(GetNumericSensorValue(instance, false), std::move(raw));
}

void TJsonWriter::WriteInstanceCell(PCIMInstance instance, TReportProperty property) {
  NoteRowInstance(instance, property.GetProperty());
  if (property.HasAssociationTarget()) {
    // Associated values go one to a line, as the text writer reads them; they are another
    // instance's, so the row has no value of its own for them.
    const std::string separator = GetArraySeparatorText(TReportProperty::SeparatorLineBreak);
    std::string value = GetPropertyValueFromAssociation(instance, property.GetProperty(), property.GetAssociationClass(),
                                                        property.GetAssociationTarget(), separator);
    // The secondary target is asked only when the first gave no text; the values of the two are
    // not combined.
    if (property.HasSecondaryAssociationTarget() && value.empty()) {
      value = GetPropertyValueFromAssociation(instance, property.GetProperty(), property.GetAssociationClass(),
                                              property.GetSecondaryAssociationTarget(), separator);
    }
    AddCell(std::move(value));
    return;
  }
  std::optional<NORXNXA20::TCIMValue> raw;
  if (instance->HasProperty(property.GetProperty(), TCIMContext())) {
    raw = instance->GetPropertyValue(property.GetProperty(), TCIMContext());
  }
  // The separator shapes the shown text alone; an array in raw keeps its elements apart.
  AddCell(GetPropertyValue(instance, property.GetProperty(), GetArraySeparatorText(property.GetArrayValueSeparator())),
          std::move(raw));
}

void TJsonWriter::WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) {
  const std::string name = property->GetDeclaration(TCIMContext())->GetPropertyName(TCIMContext());
  NoteRowInstance(instance, name);
  // The raw value comes from the property handed in, so no HasProperty check is needed first.
  AddCell(GetPropertyValue(instance, name, kBareCommaSeparator), property->GetValue(TCIMContext()));
}

void TJsonWriter::WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) {
  const std::string name = property->GetDeclaration(TCIMContext())->GetPropertyName(TCIMContext());
  NoteRowInstance(instance, name);
  const std::string value = GetPropertyValue(instance, name, kBareCommaSeparator);
  // Shown in its groups as the report shows it; the raw value keeps every field apart.
  AddCell(NCollectionGroups::IsHeaderProperty(name) ? value : NCollectionGroups::Grouped(value),
          property->GetValue(TCIMContext()));
}

std::string TJsonWriter::GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) {
  switch (separator) {
    case TReportProperty::SeparatorLineBreak:
      return kLineBreakSeparator;
    case TReportProperty::SeparatorComma:
      return kCommaSeparator;
    case TReportProperty::SeparatorDash:
      return kDashSeparator;
    // A separator without a case of its own falls back to the space.
    case TReportProperty::SeparatorSpace:
    default:
      return kSpaceSeparator;
  }
}

// Returned unchanged, since escaping here as well would escape the text twice.
std::string TJsonWriter::EscapeText(std::string text) { return text; }
