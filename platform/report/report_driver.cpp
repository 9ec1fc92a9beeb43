// TReport: the report driver, which walks a namespace and drives a writer through the report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "host/report_table.h"
#include "host/root_object.h"
#include "host/status.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_run.h"
#include "report/report.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMProperty;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
typedef TReportParameters::TReportProperty TReportProperty;

// Table geometry of the report, in percent of the line.
const char* const FullWidth = "100";
const char* const NameColumnWidth = "30";
const std::vector<std::int32_t> FactColumns = {30, 70};
const std::vector<std::int32_t> SummaryColumns = {40, 40, 20};
const std::vector<std::int32_t> WrappedColumns = {15, 85};

const char* const SummaryTitle = "Summary";

// A value as one line of text: array elements joined with the separator, null as nothing.
std::string ValueText(const TCIMValue& value, const std::string& separator) {
  if (!value.IsArray()) {
    return value.ToString();
  }
  std::string text;
  for (const TCIMValue& element : value.GetElements()) {
    if (!text.empty()) {
      text += separator;
    }
    text += element.ToString();
  }
  return text;
}

std::string PropertyText(const PCIMInstance& instance, const std::string& name, const std::string& separator) {
  return ValueText(instance->GetPropertyValue(name, TCIMContext()), separator);
}

// A grid of cell texts for WriteTable; the record points into the cells this object owns.
class TGrid {
 public:
  explicit TGrid(std::vector<std::int32_t> columnPercents) : percents(std::move(columnPercents)) {}

  void AddRow(std::vector<std::string> row) {
    row.resize(percents.size());
    for (std::string& text : row) {
      cells.push_back(TReportTable::TCell{std::move(text)});
    }
  }

  void Write(TWriter& writer) {
    TReportTable table;
    table.columnPercents = percents;
    table.widthPercent = 100;
    table.beginTableFlag = false;
    table.ruleAfterFirstRow = true;  // the first row names the columns
    table.cellStride = static_cast<std::int32_t>(percents.size());
    table.columnCount = table.cellStride;
    table.rowCount = table.cellStride == 0 ? 0 : static_cast<std::int32_t>(cells.size() / percents.size());
    table.cells = cells.data();
    table.transposed = false;
    writer.WriteTable(table);
  }

 private:
  std::vector<std::int32_t> percents;
  std::vector<TReportTable::TCell> cells;
};

// One class of the report with its instances and the section that shows it.
struct TReportedClass {
  std::string className;
  const TClassDefinition* definition;  // null for a class the definition does not name
  std::vector<PCIMInstance> instances;
  std::string sectionTitle;
  bool ownSection;  // false when another class's section shows it, or nothing does
};

class TReportDriver {
 public:
  TReportDriver(TWriter& reportWriter, const TReportRun& reportRun)
      : writer(reportWriter), run(reportRun), cimNamespace(reportRun.cimNamespace) {}

  void Write(TCIMContext context) {
    writer.BeginReport(cimNamespace, std::move(context), run.definition.Title());
    FindReportedClasses();
    WriteTitleSection();
    for (const TReportedClass& entry : reported) {
      if (entry.ownSection) {
        WriteClassSection(entry);
      }
    }
    WriteSummary();
  }

 private:
  // The classes that have instances: the definition's in its order, then the others in the
  // order of the namespace.
  void FindReportedClasses() {
    const std::vector<std::string> names = cimNamespace->GetClassNames(TCIMContext());
    for (const TClassDefinition& definition : run.definition.Classes()) {
      for (const std::string& name : names) {
        if (name == definition.className) {
          AddReported(name, &definition);
          break;
        }
      }
    }
    for (const std::string& name : names) {
      if (run.definition.Find(name) == nullptr) {
        AddReported(name, nullptr);
      }
    }
    for (TReportedClass& entry : reported) {
      const TReportedClass* host = HostOf(entry);
      if (host != nullptr) {
        entry.sectionTitle = host->sectionTitle;
        entry.ownSection = false;
      }
    }
  }

  void AddReported(const std::string& name, const TClassDefinition* definition) {
    std::vector<PCIMInstance> instances = cimNamespace->GetInstances(name, TCIMContext());
    if (instances.empty()) {
      return;
    }
    TReportedClass entry;
    entry.className = name;
    entry.definition = definition;
    entry.instances = std::move(instances);
    entry.sectionTitle = definition != nullptr ? definition->title : ClassTitle(name);
    entry.ownSection = definition == nullptr || definition->presentation != TPresentation::Association;
    reported.push_back(std::move(entry));
  }

  // The reported class in whose section entry's table stands, if that class has instances.
  const TReportedClass* HostOf(const TReportedClass& entry) const {
    if (entry.definition == nullptr || entry.definition->presentation != TPresentation::Columns ||
        entry.definition->hostClass.empty()) {
      return nullptr;
    }
    return Find(entry.definition->hostClass);
  }

  const TReportedClass* Find(const std::string& className) const {
    for (const TReportedClass& entry : reported) {
      if (entry.className == className) {
        return &entry;
      }
    }
    return nullptr;
  }

  // A class the definition does not name is headed by its "DisplayName" qualifier, else its name.
  std::string ClassTitle(const std::string& className) const {
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    const TCIMValue displayName = cimClass->GetQualifier("DisplayName", TCIMContext());
    const std::string text = displayName.IsNull() ? std::string() : displayName.ToString();
    return text.empty() ? className : text;
  }

  void WriteTitleSection() {
    writer.WriteSectionHeading(run.definition.Title(), 0, 0);
    if (!WriteSystemSummary()) {
      WriteFacts();
    }
  }

  // The summary rows whose instance and property exist, as a name/value table; false when
  // there is none.
  bool WriteSystemSummary() {
    std::vector<std::pair<const TReportedClass*, const TSummaryRow*>> rows;
    for (const TSummaryRow& row : run.definition.Summary()) {
      const TReportedClass* entry = Find(row.className);
      if (entry != nullptr && entry->instances.front()->HasProperty(row.property, TCIMContext())) {
        rows.emplace_back(entry, &row);
      }
    }
    if (rows.empty()) {
      return false;
    }
    writer.BeginNameValueTable(FullWidth, NameColumnWidth, 0);
    for (const auto& [entry, row] : rows) {
      TReportProperty property;
      property.propertyName = row->property;
      property.columnWidth = NameColumnWidth;
      property.label = row->label;
      const PCIMInstance& instance = entry->instances.front();
      const bool rowFlag = false;
      writer.BeginTableRow(rowFlag);
      writer.WriteTableHeaderCell(instance->GetClass(TCIMContext()), property);
      writer.WriteInstanceCell(instance, property);
      writer.EndTableRow();
    }
    writer.EndTable();
    return true;
  }

  void WriteFacts() {
    std::size_t instanceCount = 0;
    for (const TReportedClass& entry : reported) {
      instanceCount += entry.instances.size();
    }
    TGrid facts(FactColumns);
    facts.AddRow({"Namespace", cimNamespace->GetName(TCIMContext())});
    facts.AddRow({"Classes", std::to_string(reported.size())});
    facts.AddRow({"Instances", std::to_string(instanceCount)});
    facts.Write(writer);
  }

  void WriteClassSection(const TReportedClass& entry) {
    writer.WriteSectionHeading(entry.sectionTitle, 0, 0);
    const TPresentation presentation =
        entry.definition != nullptr ? entry.definition->presentation : TPresentation::NameValue;
    switch (presentation) {
      case TPresentation::Columns:
        WriteColumnSection(entry);
        break;
      case TPresentation::Sensors:
        WriteSensorTable(entry);
        break;
      case TPresentation::Collection:
        WriteNameValueTables(entry, true);
        break;
      case TPresentation::NameValue:
      case TPresentation::Association:
        WriteNameValueTables(entry, false);
        break;
    }
  }

  // The class's own table through the generic report, its wrapped property, then the tables
  // of the classes this section hosts, through the second generic report.
  void WriteColumnSection(const TReportedClass& entry) {
    std::vector<const TReportedClass*> guests;
    for (const TReportedClass& other : reported) {
      if (HostOf(other) == &entry) {
        guests.push_back(&other);
      }
    }
    TReportParameters own;
    own.text2 = FullWidth;
    own.classes.push_back(entry.definition->MakeReportClass());
    if (!guests.empty() && !entry.definition->tableTitle.empty()) {
      own.flag1 = true;
      own.classes.front().text2 = entry.definition->tableTitle;
    }
    writer.WriteParameterReport(own);
    WriteWrappedProperty(entry);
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

  // A long value, such as a processor's flags, in a grid that wraps it over as many lines as it
  // needs: one row per instance that has it, named by the value of the table's first column.
  void WriteWrappedProperty(const TReportedClass& entry) {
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

  // Sensors in a column table: the name cut to its first line, the plain texts, the reading
  // scaled and with its unit.
  void WriteSensorTable(const TReportedClass& entry) {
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
          writer.WriteFirstLineValueCell(property, PropertyText(instance, property.propertyName, ", "));
        } else {
          writer.WriteValueCell(PropertyText(instance, property.propertyName, ", "), property);
        }
      }
      writer.EndTableRow();
    }
    writer.EndTable();
  }

  // One name/value table per instance, a row per property it has; with several instances each
  // table stands under a sub-heading that names its instance.
  void WriteNameValueTables(const TReportedClass& entry, bool collection) {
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

  // The values of the instance's key properties, else its place among its class's instances.
  std::string InstanceLabel(const PCIMInstance& instance, std::size_t index) const {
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

  // Every reported class with the section that shows it and its number of instances.
  void WriteSummary() {
    writer.WriteSectionHeading(SummaryTitle, 0, 0);
    TGrid grid(SummaryColumns);
    grid.AddRow({"Class", "Section", "Instances"});
    std::size_t total = 0;
    for (const TReportedClass& entry : reported) {
      grid.AddRow({entry.className, entry.sectionTitle, std::to_string(entry.instances.size())});
      total += entry.instances.size();
    }
    grid.AddRow({"Total", "", std::to_string(total)});
    grid.Write(writer);
  }

  TWriter& writer;
  const TReportRun& run;
  PCIMNamespace cimNamespace;
  std::vector<TReportedClass> reported;
};

}  // namespace

TReport::TReport(NORXNXA20::PCIMNamespace cimNamespace, NORXNXA20::TCIMContext context, std::string rootPath)
    : handle(boost::make_shared<TReportRun>(std::move(cimNamespace), std::move(context), std::move(rootPath),
                                            TReportDefinition::BuiltIn())),
      flag(false) {}

void TReport::Write(TWriter* writer, NORXNXA20::TCIMContext context) {
  if (writer == nullptr) {
    NORXNXA20::TRootObject::GetCoreLogger()->LogMessage(0, "Report: no writer given");
    throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(NORXNXA20::NStatus::InvalidArgument));
  }
  TReportDriver driver(*writer, *handle);
  driver.Write(std::move(context));
}
