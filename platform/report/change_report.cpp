// The report of two compared inventories, from a namespace of change records.
#include "platform/report/change_report.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/nxacore/cim_model.h"
#include "platform/report/attention.h"
#include "inventory_report/change_record_names.h"
#include "inventory_report/collection_sample.h"
#include "inventory_report/change_report_definition.h"
#include "text_rules/control_escape.h"
#include "platform/report/property_text.h"
#include "inventory_report/report_definition.h"
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"
#include "platform/report/value_text.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
namespace NRecord = NChangeRecords;

std::string Text(const PCIMInstance& instance, const char* name) {
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  return value.IsNull() || value.IsArray() ? std::string() : value.ToString();
}

// The same texts as the report shows them: labels, or with value set, values (Texts escaped once,
// here, where they leave the change records for a cell).
std::string ShownLabel(std::string text) { return NControlEscape::EscapeControls(std::move(text)); }
std::vector<std::string> ShownTexts(std::vector<std::string> texts, bool value = false) {
  for (std::string& text : texts) {
    text = value ? NControlEscape::EscapeValueControls(std::move(text)) : NControlEscape::EscapeControls(std::move(text));
  }
  return texts;
}

std::vector<std::string> Texts(const PCIMInstance& instance, const char* name) {
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  std::vector<std::string> texts;
  if (value.IsArray()) {
    for (const TCIMValue& element : value.GetElements()) texts.push_back(element.ToString());
  } else if (!value.IsNull()) {
    texts.push_back(value.ToString());
  }
  return texts;
}

template <typename TNumber>
bool ParseWhole(const std::string& text, TNumber& number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end;
}

// The value a record's text stands for, of the type the record names; a text that is no value
// of that type stays a text.
TCIMValue ValueOf(const std::string& text, const std::string& type) {
  if (type == "boolean" && (text == "true" || text == "false")) return TCIMValue::Boolean(text == "true");
  if (type == "uint64") {
    std::uint64_t number = 0;
    if (ParseWhole(text, number)) return TCIMValue::Unsigned(number);
  }
  if (type == "sint64") {
    std::int64_t number = 0;
    if (ParseWhole(text, number)) return TCIMValue::Signed(number);
  }
  if (type == "real64" && !text.empty()) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() + text.size()) return TCIMValue::Real(number);
  }
  if (type == "datetime") return TCIMValue::DateTime(text);
  return TCIMValue::String(text);
}

// A sample of a data collection is shown as the collection's table shows it: its eleven fields
// regrouped as f1f2f3 " = " f4f5f6f7 " " f8f9f10f11 ("16:46:05 UTC = 0.42"), not one field to a
// line. A property that may hold one: not one of the collection's own.
bool IsCollectionSample(const std::string& className, const std::string& property) {
  static const char* const collectionHeader[] = {"DateTimeOfCollection", "ElementName", "MachineType", "SampleInterval"};
  if (className != "CIM_DataCollection") return false;
  for (const char* header : collectionHeader) {
    if (property == header) return false;
  }
  return true;
}

// The value's texts as the collection cell reads them, the elements joined with ",".
std::string CollectionText(const std::vector<std::string>& texts) {
  std::string text;
  for (std::size_t i = 0; i < texts.size(); ++i) text += (i == 0 ? "" : ",") + texts[i];
  return text;
}

// Where the inventory report shows the class: its own table's title in a section of several
// ("Disk drives" in Storage), else the section's.
std::string SectionTitle(const PCIMInstance& record) {
  const TClassDefinition* definition = TReportDefinition::BuiltIn().Find(Text(record, NRecord::ClassName));
  if (definition != nullptr && !definition->tableTitle.empty()) return definition->tableTitle;
  return definition != nullptr && !definition->title.empty() ? definition->title : Text(record, NRecord::ClassTitle);
}

// A value of a record: its property, type and unit as the namespace file names them, and its texts.
struct TRecordValue {
  std::string name;
  std::string type;
  std::string unit;
  std::vector<std::string> texts;
  std::string label;  // its display name, empty for none
};

// The details a record carries, each one text; a property named twice is taken once.
std::vector<TRecordValue> Details(const PCIMInstance& record) {
  const std::vector<std::string> names = Texts(record, NRecord::DetailNames);
  const std::vector<std::string> types = Texts(record, NRecord::DetailTypes);
  const std::vector<std::string> units = Texts(record, NRecord::DetailUnits);
  const std::vector<std::string> texts = Texts(record, NRecord::DetailValues);
  const std::vector<std::string> labels = Texts(record, NRecord::DetailLabels);
  const std::string property = Text(record, NRecord::PropertyName);
  std::vector<TRecordValue> details;
  for (std::size_t i = 0; i < names.size() && i < types.size() && i < units.size() && i < texts.size(); ++i) {
    bool known = names[i] == property;
    for (const TRecordValue& detail : details) known = known || detail.name == names[i];
    if (!known) details.push_back({names[i], types[i], units[i], {texts[i]}, i < labels.size() ? labels[i] : ""});
  }
  return details;
}

// An instance of the class holding the values, each declared with its unit and its type (a text
// that is no value of the type makes every element of its value a text); null when the names
// are none that a class could carry.
PCIMInstance InstanceOf(const std::string& className, const std::vector<TRecordValue>& values) {
  try {
    NORXNXA20::TNamespaceBuilder builder;
    NORXNXA20::TNamespaceBuilder::TClassBuilder declaration = builder.DefineClass(className);
    NORXNXA20::TNamespaceBuilder::TPropertyValues properties;
    for (const TRecordValue& value : values) {
      if (value.texts.empty()) continue;
      std::vector<TCIMValue> elements;
      for (const std::string& text : value.texts) elements.push_back(ValueOf(text, value.type));
      for (const TCIMValue& element : elements) {
        if (element.GetType() != elements.front().GetType()) {
          elements.assign(value.texts.begin(), value.texts.end());
          break;
        }
      }
      const TCIMValue::TType type = elements.front().GetType();
      declaration.Property(value.name, type, elements.size() > 1);
      if (!value.label.empty()) declaration.DisplayName(value.label);
      if (!value.unit.empty()) declaration.PropertyQualifier("PUnit", TCIMValue::String(value.unit));
      properties.emplace_back(value.name, elements.size() > 1 ? TCIMValue::Array(type, elements) : elements.front());
    }
    const std::string path = builder.AddInstance(className, properties);
    return builder.Build()->GetInstance(path, TCIMContext());
  } catch (const std::invalid_argument&) {
    return PCIMInstance();
  }
}

std::vector<PCIMInstance> Records(const PCIMNamespace& cimNamespace, const char* className) {
  if (!cimNamespace->GetClass(className, TCIMContext())) return {};
  return cimNamespace->GetInstances(className, TCIMContext());
}

class TChangeReport {
 public:
  TChangeReport(TWriter& reportWriter, const PCIMNamespace& changes)
      : writer(reportWriter), cimNamespace(changes), definition(TChangeReportDefinition::BuiltIn()) {}

  void Write(TCIMContext context) {
    writer.BeginReport(cimNamespace, std::move(context), definition.title);
    writer.WriteSectionHeading(definition.title, 0, 0);
    WriteComparison();
    const std::vector<PCIMInstance> changes = Records(cimNamespace, NRecord::ChangeClass);
    WriteAttention(changes);
    writer.WriteSectionHeading(definition.summaryTitle, 0, 0);
    if (changes.empty()) {
      WriteNote(writer, definition.noChanges);
      return;
    }
    WriteCounts();
    writer.WriteSectionHeading(definition.changesTitle, 0, 0);
    WriteChanges(changes);
  }

 private:
  void WriteComparison() {
    const std::vector<PCIMInstance> comparisons = Records(cimNamespace, NRecord::ComparisonClass);
    if (comparisons.empty()) return;
    const PCIMInstance& comparison = comparisons.front();
    const TCIMValue compared = comparison->GetPropertyValue(NRecord::VolatileCompared, TCIMContext());
    const bool volatileCompared = !compared.IsNull() && !compared.IsArray() &&
                                  compared.GetType() == TCIMValue::TType::Boolean && compared.GetBoolean();
    TGrid grid(definition.comparisonColumns.size());
    grid.AddTextRow(definition.comparisonColumns);
    grid.AddTextRow({definition.oldLabel, ShownLabel(Text(comparison, NRecord::OldInventory))});
    grid.AddTextRow({definition.newLabel, ShownLabel(Text(comparison, NRecord::NewInventory))});
    grid.AddTextRow(
        {definition.volatileLabel, volatileCompared ? definition.volatileCompared : definition.volatileLeftOut});
    grid.Write(writer);
  }

  void WriteCounts() {
    TGrid grid(definition.summaryColumns.size());
    grid.AddTextRow(definition.summaryColumns);
    for (const PCIMInstance& count : Records(cimNamespace, NRecord::CountClass)) {
      grid.AddTextRow({ShownLabel(SectionTitle(count)), ShownLabel(Text(count, NRecord::Added)),
                       ShownLabel(Text(count, NRecord::Removed)), ShownLabel(Text(count, NRecord::Changed))});
    }
    grid.Write(writer);
  }

  // The values of one side of a change as the inventory report shows them, one per line: read
  // back from an instance of the class, its declaration carrying the unit.
  std::vector<std::string> Shown(const PCIMInstance& change, const char* side) const {
    const std::string className = Text(change, NRecord::ClassName);
    const std::string property = Text(change, NRecord::PropertyName);
    const std::vector<std::string> texts = Texts(change, side);
    if (texts.empty()) return {definition.noValue};
    // Only a value in the sample format is regrouped; a list of sources is shown as any list.
    if (IsCollectionSample(className, property) && NCollectionSample::IsSampleText(CollectionText(texts))) {
      return ShownTexts({NCollectionSample::RegroupedText(CollectionText(texts))}, true);
    }
    std::vector<TRecordValue> values = Details(change);
    values.insert(values.begin(), {property, Text(change, NRecord::ValueType), Text(change, NRecord::Unit), texts, ""});
    const PCIMInstance instance = InstanceOf(className, values);
    // Names no class could carry: the exact texts.
    if (!instance) return ShownTexts(texts, true);
    // A sensor's reading in the sensor's own unit and power of ten, as its table shows it.
    if (className == "CIM_NumericSensor" && property == "CurrentReading") {
      return {NReportText::NumericSensorText(instance, false)};
    }
    // Sizes with their exact count of bytes, so that two sizes that round alike still differ.
    return NValueText::ShownParagraphs(instance, property, true);
  }

  // The name the report gives a property: its display name without the unit that its values
  // show themselves ("Size", not "Size (bytes)"), escaped; found once per class and property.
  std::string PropertyTitle(const std::string& className, const std::string& property, const std::string& label,
                            const std::string& unit) const {
    const std::string key = className + '\x1f' + property + '\x1f' + label + '\x1f' + unit;
    const auto known = titles.find(key);
    if (known != titles.end()) return known->second;
    std::string title = ShownLabel(label.empty() ? property : label);
    try {
      NORXNXA20::TNamespaceBuilder builder;
      NORXNXA20::TNamespaceBuilder::TClassBuilder declaration = builder.DefineClass(className);
      declaration.Property(property, TCIMValue::TType::String).DisplayName(label.empty() ? property : label);
      if (!unit.empty()) declaration.PropertyQualifier("PUnit", TCIMValue::String(unit));
      const NORXNXA20::PCIMPropertyDecl shown =
          builder.Build()->GetClass(className, TCIMContext())->GetPropertyDecl(property, TCIMContext());
      if (shown) title = NReportText::DisplayName(shown);
    } catch (const std::invalid_argument&) {
      // Names no class could carry: the label as it is.
    }
    return titles.emplace(key, title).first->second;
  }

  std::string PropertyTitle(const PCIMInstance& record) const {
    return PropertyTitle(Text(record, NRecord::ClassName), Text(record, NRecord::PropertyName),
                         Text(record, NRecord::PropertyLabel), Text(record, NRecord::Unit));
  }

  // What an instance added or removed is told by, one "label: value" a line.
  std::vector<std::string> DetailLines(const PCIMInstance& change) const {
    const std::vector<TRecordValue> details = Details(change);
    if (details.empty()) return {};
    const PCIMInstance instance = InstanceOf(Text(change, NRecord::ClassName), details);
    std::vector<std::string> lines;
    const std::vector<std::string> labels = Texts(change, NRecord::DetailLabels);
    for (std::size_t i = 0; i < details.size(); ++i) {
      const std::string label = PropertyTitle(Text(change, NRecord::ClassName), details[i].name,
                                              i < labels.size() ? labels[i] : details[i].name, details[i].unit);
      const std::string value = instance ? NValueText::ShownText(instance, details[i].name, false, ", ")
                                         : NControlEscape::EscapeValueControls(details[i].texts.front());
      lines.push_back(label + ": " + value);
    }
    return lines;
  }

  // True when the changes are of a fleet's machines: each row names its machine.
  static bool OfMachines(const std::vector<PCIMInstance>& changes) {
    for (const PCIMInstance& change : changes) {
      if (!Text(change, NRecord::Machine).empty()) return true;
    }
    return false;
  }

  // A table of changes with its header row, a Machine column first in a fleet.
  TGrid Table(std::vector<std::string> columns, bool ofMachines) const {
    if (ofMachines) columns.insert(columns.begin(), definition.machineColumn);
    TGrid grid(columns.size());
    grid.AddTextRow(columns);
    return grid;
  }

  // The cells that every row of changes starts with: machine (in a fleet), section, instance.
  std::vector<std::vector<std::string>> RowStart(const PCIMInstance& change, bool ofMachines) const {
    std::vector<std::vector<std::string>> row;
    if (ofMachines) row.push_back({ShownLabel(Text(change, NRecord::Machine))});
    row.push_back({ShownLabel(SectionTitle(change))});
    row.push_back(ShownTexts(Texts(change, NRecord::Instance)));
    return row;
  }

  // What a condition that holds for an instance added says, as the inventory report's Attention
  // table says it: read from an instance of the class holding the values it is read with.
  std::string FindingText(const PCIMInstance& finding) const {
    const std::string property = Text(finding, NRecord::PropertyName);
    const std::vector<std::string> texts = Texts(finding, NRecord::NewValue);
    std::vector<TRecordValue> values = Details(finding);
    values.insert(values.begin(), {property, Text(finding, NRecord::ValueType), Text(finding, NRecord::Unit), texts,
                                   Text(finding, NRecord::PropertyLabel)});
    const PCIMInstance instance = InstanceOf(Text(finding, NRecord::ClassName), values);
    const NORXNXA20::PCIMPropertyDecl declaration =
        instance ? instance->GetClass(TCIMContext())->GetPropertyDecl(property, TCIMContext())
                 : NORXNXA20::PCIMPropertyDecl();
    std::string shown;
    if (!declaration) {
      for (const std::string& text : ShownTexts(texts, true)) shown += (shown.empty() ? "" : ", ") + text;
      return shown;
    }
    return NAttention::FindingText(instance, declaration, Text(finding, NRecord::Attention), texts);
  }

  // The changes of values that say whether something works, and what of the instances added
  // needs a person, before all others, in the order of the changes; they stay in the table of
  // changes too, where the summary counts them.
  void WriteAttention(const std::vector<PCIMInstance>& changes) {
    std::map<std::string, std::vector<PCIMInstance>> findingsOf;  // by the change's number
    for (const PCIMInstance& finding : Records(cimNamespace, NRecord::FindingClass)) {
      findingsOf[Text(finding, NRecord::ChangeNumber)].push_back(finding);
    }
    std::vector<std::pair<PCIMInstance, bool>> attention;  // true for a finding of an instance added
    for (const PCIMInstance& change : changes) {
      if (!Text(change, NRecord::Attention).empty()) attention.emplace_back(change, false);
      const auto found = findingsOf.find(Text(change, NRecord::Number));
      if (found == findingsOf.end()) continue;
      for (const PCIMInstance& finding : found->second) attention.emplace_back(finding, true);
    }
    if (attention.empty()) return;
    writer.WriteSectionHeading(definition.attentionTitle, 0, 0);
    const bool ofMachines = OfMachines(changes);
    TGrid grid = Table(definition.attentionColumns, ofMachines);
    for (const auto& [record, added] : attention) {
      std::vector<std::vector<std::string>> row = RowStart(record, ofMachines);
      row.push_back({PropertyTitle(record)});
      if (added) {
        row.push_back({definition.attentionAdded});
        row.push_back({FindingText(record)});
      } else {
        row.push_back(Shown(record, NRecord::OldValue));
        std::vector<std::string> shown = Shown(record, NRecord::NewValue);
        if (Text(record, NRecord::AttentionCleared) == "true") shown.back() += " " + definition.attentionCleared;
        row.push_back(std::move(shown));
      }
      grid.AddRow(std::move(row));
    }
    grid.Write(writer);
  }

  void WriteChanges(const std::vector<PCIMInstance>& changes) {
    const bool ofMachines = OfMachines(changes);
    TGrid grid = Table(definition.changeColumns, ofMachines);
    for (const PCIMInstance& change : changes) {
      std::vector<std::vector<std::string>> row = RowStart(change, ofMachines);
      const std::string kind = Text(change, NRecord::Change);
      row.push_back({ShownLabel(kind)});
      if (kind == NRecord::ChangeChanged) {
        row.push_back({PropertyTitle(change)});
        row.push_back(Shown(change, NRecord::OldValue));
        row.push_back(Shown(change, NRecord::NewValue));
      } else if (kind == NRecord::ChangeRemoved) {
        row.push_back({});
        row.push_back(DetailLines(change));
      } else if (kind == NRecord::ChangeAdded) {
        row.push_back({});
        row.push_back({});
        row.push_back(DetailLines(change));
      }
      grid.AddRow(std::move(row));
    }
    grid.Write(writer);
  }

  TWriter& writer;
  PCIMNamespace cimNamespace;
  const TChangeReportDefinition& definition;
  mutable std::map<std::string, std::string> titles;  // PropertyTitle's, by class, property, label and unit
};

}  // namespace

bool IsChangeNamespace(const PCIMNamespace& cimNamespace) {
  return static_cast<bool>(cimNamespace->GetClass(NRecord::ComparisonClass, TCIMContext()));
}

void WriteChangeReport(TWriter& writer, const TReportRun& run, TCIMContext context) {
  TChangeReport(writer, run.cimNamespace).Write(std::move(context));
}

}  // namespace NReportDriver
