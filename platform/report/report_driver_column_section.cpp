// The section of a class shown in columns: its table, its wrapped properties, and the tables it hosts.
#include <algorithm>

#include "platform/report/property_text.h"
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"
#include "platform/report/value_text.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;

std::string Joined(const std::vector<std::string>& paragraphs, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) text += (i == 0 ? "" : separator) + paragraphs[i];
  return text;
}

// Values the table has no room for, such as a processor's flags, in a grid that wraps them over
// as many lines as they need: one row per instance that has any of them, named by the value of
// the table's first column. A column no instance has is left out.
// False when no instance has any of them, and nothing is written.
bool WriteWrappedProperties(TWriter& writer, const TReportedClass& entry,
                            const std::vector<TClassDefinition::TWrappedColumn>& wrapped) {
  const TClassDefinition& definition = *entry.definition;
  if (wrapped.empty() || definition.columns.empty()) {
    return false;
  }
  std::vector<const TClassDefinition::TWrappedColumn*> shown;
  for (const TClassDefinition::TWrappedColumn& column : wrapped) {
    for (const PCIMInstance& instance : entry.instances) {
      if (instance->HasProperty(column.property, TCIMContext())) {
        shown.push_back(&column);
        break;
      }
    }
  }
  if (shown.empty()) {
    return false;
  }
  TGrid grid(shown.size() + 1);
  const TColumnDefinition& nameColumn = definition.columns.front();
  std::vector<std::string> labels = {nameColumn.label.empty() ? nameColumn.property : nameColumn.label};
  for (const TClassDefinition::TWrappedColumn* column : shown) {
    labels.push_back(column->label.empty() ? column->property : column->label);
  }
  grid.AddTextRow(labels);
  for (const PCIMInstance& instance : entry.instances) {
    std::vector<std::vector<std::string>> row = {NValueText::ShownParagraphs(instance, nameColumn.property, false)};
    bool any = false;
    for (const TClassDefinition::TWrappedColumn* column : shown) {
      const bool has = instance->HasProperty(column->property, TCIMContext());
      any = any || has;
      row.push_back({has ? Joined(NValueText::ShownParagraphs(instance, column->property, false), " ") : std::string()});
    }
    if (any) grid.AddRow(std::move(row));
  }
  grid.Write(writer);
  return true;
}

// The class's table as the definition gives it, less the columns that would stand empty in every
// row (a machine without bonds has no bond mode): they would take room from those that hold
// something. The first column names the rows and stays; a column read through an association
// stays too, its values being another class's.
TReportParameters::TReportClass ShownTable(const TReportedClass& entry) {
  const std::vector<TColumnDefinition>& columns = entry.definition->columns;
  // Which columns stay, known before the record is made: it is made of them alone, as its columns
  // have no move and would be copied to leave one out.
  std::vector<bool> kept(columns.size(), false);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    NValueText::TValueReader shownValues(columns[i].property, false);  // one for the column's rows
    const auto fills = [&](const PCIMInstance& instance) {
      // A text that is not empty shows as itself or as more, whatever the property, and so does a
      // number or a boolean (its digits, in its unit or not; yes or no): the common cases need no
      // shown value made.
      const NORXNXA20::TCIMValue value = instance->GetPropertyValue(columns[i].property, TCIMContext());
      if (!value.IsNull() && !value.IsArray()) {
        switch (value.GetType()) {
          case NORXNXA20::TCIMValue::TType::String:
            if (!value.GetText().empty()) return true;
            break;
          case NORXNXA20::TCIMValue::TType::Boolean:
          case NORXNXA20::TCIMValue::TType::SignedInteger:
          case NORXNXA20::TCIMValue::TType::UnsignedInteger:
          case NORXNXA20::TCIMValue::TType::Real:
            return true;
          default:
            break;
        }
      }
      const std::vector<std::string> paragraphs = shownValues.Shown(instance);
      return std::any_of(paragraphs.begin(), paragraphs.end(), [](const std::string& text) { return !text.empty(); });
    };
    kept[i] = i == 0 || !columns[i].associationTarget.empty() ||
              std::any_of(entry.instances.begin(), entry.instances.end(), fills);
  }
  return entry.definition->MakeReportClass(&kept);
}

// What the run could not read of the class's columns, under its table.
void WriteOmissionNotes(TWriter& writer, const TReportedClass& entry) {
  for (const TOmission& omission : entry.omissions) {
    std::string what = omission.propertyName;
    for (const TColumnDefinition& column : entry.definition->columns) {
      if (column.property == omission.propertyName && !column.label.empty()) what = column.label;
    }
    WriteNote(writer, OmissionText(what, false, omission.reason));
  }
}

// The record appended to the list. A record has no move, so its columns, the bulk of it, are
// handed over by a swap of the vectors rather than copied one by one.
void AppendTable(std::vector<TReportParameters::TReportClass>& classes, TReportParameters::TReportClass table) {
  std::vector<TReportParameters::TReportProperty> columns;
  columns.swap(table.properties);
  classes.push_back(table);
  classes.back().properties.swap(columns);
}

// The class's own table. Made where it is handed to the writer, so that it is not copied there.
TReportParameters OwnTable(const TReportedClass& entry, bool hostsTables) {
  TReportParameters own;
  own.text2 = FullWidth;
  AppendTable(own.classes, ShownTable(entry));
  own.classes.front().flag2 = entry.hidesEmpty;
  if (hostsTables && !entry.definition->tableTitle.empty()) {
    own.flag1 = true;
    own.classes.front().text2 = entry.definition->tableTitle;
  }
  return own;
}

TReportParameters HostedTables(const std::vector<const TReportedClass*>& guests) {
  TReportParameters hosted;
  hosted.flag1 = true;  // each hosted table under its own sub-heading
  hosted.text2 = FullWidth;
  hosted.classes.reserve(guests.size());  // a record grown is copied whole: it has no move
  for (const TReportedClass* guest : guests) {
    AppendTable(hosted.classes, ShownTable(*guest));
  }
  return hosted;
}

}  // namespace

void WriteColumnSection(TWriter& writer, const TReportedClass& entry, const std::vector<const TReportedClass*>& guests) {
  writer.WriteParameterReport(OwnTable(entry, !guests.empty()));
  WriteOmissionNotes(writer, entry);
  WriteWrappedProperties(writer, entry, entry.definition->wrapped);
  if (guests.empty()) {
    return;
  }
  writer.WriteSecondParameterReport(HostedTables(guests));
}

namespace {

bool HasTrailingSection(const TReportedClass& entry) {
  if (entry.definition == nullptr || entry.definition->presentation != TPresentation::Columns) return false;
  for (const TClassDefinition::TWrappedColumn& column : entry.definition->trailing) {
    for (const PCIMInstance& instance : entry.instances) {
      if (instance->HasProperty(column.property, TCIMContext())) return true;
    }
  }
  return false;
}

}  // namespace

void WriteTrailingSection(TWriter& writer, const TReportedClass& entry) {
  if (!HasTrailingSection(entry)) return;
  writer.WriteSectionHeading(entry.definition->trailingTitle, 0, 0);
  WriteWrappedProperties(writer, entry, entry.definition->trailing);
}

}  // namespace NReportDriver
