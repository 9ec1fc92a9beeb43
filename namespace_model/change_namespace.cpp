// The namespace of inventory changes that the report of a comparison is written from.
#include "namespace_model/change_namespace.h"

#include <optional>
#include <utility>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_types.h"
#include "namespace_model/namespace_list.h"
#include "namespace_model/paired_fleet_diff.h"
#include "platform/nxacore/cim_model.h"
#include "inventory_report/change_record_names.h"

namespace NCimreport {

namespace {

using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;
using TType = TCIMValue::TType;
namespace NRecord = NChangeRecords;

// Turns the difference between two inventories into a namespace of records that a report can be
// written from. CompareInventoryFiles tries to compare the sides a pair of machines at a time,
// falls back to loading both whole, and hands the diff to MakeChangeNamespace. That defines
// classes for the comparison, the counts, the changes and the findings, then adds their instances
// in the diff's order. A finding carries the number of its change, which ties the two together.
// The property names that the instances use have to match those declared for their class.
typedef TNamespaceBuilder::TClassBuilder TClassBuilder;

// Where a change or a finding is: its class, section, machine and instance.
TClassBuilder& DeclarePlace(TClassBuilder& record) {
  // The last argument true marks an array: Instance is filled with a list of texts. The builder is
  // returned so that the calls can be nested and chained.
  return record.Property(NRecord::ClassName, TType::String).DisplayName("Class")
      .Property(NRecord::ClassTitle, TType::String).DisplayName("Section")
      .Property(NRecord::Machine, TType::String).DisplayName("Machine")
      .Property(NRecord::Instance, TType::String, true).DisplayName("Instance");
}

// The property a change or a finding is of.
TClassBuilder& DeclareProperty(TClassBuilder& record) {
  // Values are stored as texts, so the type name and the unit are kept beside them for whoever has
  // to interpret the text again.
  return record.Property(NRecord::PropertyName, TType::String).DisplayName("Property name")
      .Property(NRecord::PropertyLabel, TType::String).DisplayName("Property")
      .Property(NRecord::ValueType, TType::String).DisplayName("Value type")
      .Property(NRecord::Unit, TType::String).DisplayName("Unit");
}

// These arrays are read in step: element i of each belongs to the same detail. AddDetails fills
// them together, so an array added here needs its values added there too.
TClassBuilder& DeclareDetails(TClassBuilder& record) {
  return record.Property(NRecord::DetailNames, TType::String, true).DisplayName("Detail properties")
      .Property(NRecord::DetailLabels, TType::String, true).DisplayName("Details")
      .Property(NRecord::DetailTypes, TType::String, true).DisplayName("Detail types")
      .Property(NRecord::DetailUnits, TType::String, true).DisplayName("Detail units")
      .Property(NRecord::DetailValues, TType::String, true).DisplayName("Detail values");
}

void DefineClasses(TNamespaceBuilder& builder) {
  builder.DefineClass(NRecord::ComparisonClass)
      .Qualifier("DisplayName", TCIMValue::String("Comparison"))
      .Property(NRecord::OldInventory, TType::String).DisplayName("Old inventory")
      .Property(NRecord::NewInventory, TType::String).DisplayName("New inventory")
      .Property(NRecord::VolatileCompared, TType::Boolean).DisplayName("Volatile values compared");
  // The class name alone is the key, so the counts are expected to hold one entry per class.
  builder.DefineClass(NRecord::CountClass)
      .Qualifier("DisplayName", TCIMValue::String("Summary of changes"))
      .Key(NRecord::ClassName, TType::String).DisplayName("Class")
      .Property(NRecord::ClassTitle, TType::String).DisplayName("Section")
      .Property(NRecord::Added, TType::UnsignedInteger).DisplayName("Added")
      .Property(NRecord::Removed, TType::UnsignedInteger).DisplayName("Removed")
      .Property(NRecord::Changed, TType::UnsignedInteger).DisplayName("Changed");
  // Held in a variable because the Declare helpers take a non-const reference, and the declaration
  // goes on over several statements.
  TClassBuilder change = builder.DefineClass(NRecord::ChangeClass);
  change.Qualifier("DisplayName", TCIMValue::String("Changes"))
      .Key(NRecord::Number, TType::UnsignedInteger).DisplayName("Number")
      .Property(NRecord::Change, TType::String).DisplayName("Change");
  // The nested calls run from the inside out: first the place, then the property, then the values
  // declared below.
  DeclareProperty(DeclarePlace(change))
      .Property(NRecord::OldValue, TType::String, true).DisplayName("Old value")
      .Property(NRecord::NewValue, TType::String, true).DisplayName("New value")
      .Property(NRecord::Attention, TType::String).DisplayName("Attention condition")
      .Property(NRecord::AttentionCleared, TType::Boolean).DisplayName("Attention cleared");
  DeclareDetails(change);
  // A finding has its own number as key and the number of its change as a plain property, since
  // one change may have several findings.
  TClassBuilder finding = builder.DefineClass(NRecord::FindingClass);
  finding.Qualifier("DisplayName", TCIMValue::String("Attention of instances added"))
      .Key(NRecord::Number, TType::UnsignedInteger).DisplayName("Number")
      .Property(NRecord::ChangeNumber, TType::UnsignedInteger).DisplayName("Change");
  DeclareProperty(DeclarePlace(finding))
      .Property(NRecord::NewValue, TType::String, true).DisplayName("Value")
      .Property(NRecord::Attention, TType::String).DisplayName("Attention condition");
  DeclareDetails(finding);
}

const char* KindText(TInventoryChange::TKind kind) {
  // Without a default label, a compiler that checks switches over enumerations can point out a
  // kind added later; the empty text after it serves only a value outside the cases.
  switch (kind) {
    case TInventoryChange::TKind::Added: return NRecord::ChangeAdded;
    case TInventoryChange::TKind::Removed: return NRecord::ChangeRemoved;
    case TInventoryChange::TKind::Changed: return NRecord::ChangeChanged;
    case TInventoryChange::TKind::SectionAdded: return NRecord::ChangeSectionAdded;
    case TInventoryChange::TKind::SectionRemoved: return NRecord::ChangeSectionRemoved;
    case TInventoryChange::TKind::MachineAdded: return NRecord::ChangeMachineAdded;
    case TInventoryChange::TKind::MachineRemoved: return NRecord::ChangeMachineRemoved;
    case TInventoryChange::TKind::MachineNotCollected: return NRecord::ChangeMachineNotCollected;
  }
  return "";
}

TCIMValue Strings(const std::vector<std::string>& texts) {
  // An empty list becomes an array without elements, not a null.
  std::vector<TCIMValue> elements(texts.begin(), texts.end());
  return TCIMValue::Array(TType::String, std::move(elements));
}

// The exact texts of a value, one per element; none for a value that is not there.
TCIMValue ValueTexts(const TCIMValue& value) {
  // A null gives no texts, the integer 42 gives "42" alone, and an array of 1 and 2 gives "1" and
  // "2". An empty array therefore ends up like a null.
  if (value.IsNull()) return Strings({});
  if (!value.IsArray()) return Strings({value.ToString()});
  std::vector<std::string> texts;
  for (const TCIMValue& element : value.GetElements()) texts.push_back(element.ToString());
  return Strings(texts);
}

// The values as the Detail arrays, one element per value, in step.
void AddDetails(TNamespaceBuilder::TPropertyValues& values, const std::vector<TShownValue>& details) {
  // Without details the properties are left out of the record instead of being set to empty
  // arrays.
  if (details.empty()) return;
  std::vector<std::string> names, labels, types, units, texts;
  for (const TShownValue& detail : details) {
    names.push_back(detail.property);
    labels.push_back(detail.label);
    types.push_back(FileTypeName(detail.type));
    units.push_back(detail.unit);
    // Exactly one text per detail, even an empty one, since a skipped element would shift the
    // later values against their names.
    texts.push_back(detail.value.ToString());
  }
  values.emplace_back(NRecord::DetailNames, Strings(names));
  values.emplace_back(NRecord::DetailLabels, Strings(labels));
  values.emplace_back(NRecord::DetailTypes, Strings(types));
  values.emplace_back(NRecord::DetailUnits, Strings(units));
  values.emplace_back(NRecord::DetailValues, Strings(texts));
}

}  // namespace

NORXNXA20::PCIMNamespace MakeChangeNamespace(const TInventoryDiff& diff, const std::string& oldInventory,
                                             const std::string& newInventory, bool compareVolatile) {
  TNamespaceBuilder builder;
  // The classes have to be defined before the first instance of them is added.
  DefineClasses(builder);
  builder.AddInstance(NRecord::ComparisonClass, {{NRecord::OldInventory, TCIMValue::String(oldInventory)},
                                                 {NRecord::NewInventory, TCIMValue::String(newInventory)},
                                                 {NRecord::VolatileCompared, TCIMValue::Boolean(compareVolatile)}});
  for (const TSectionCount& count : diff.sections) {
    builder.AddInstance(NRecord::CountClass, {{NRecord::ClassName, TCIMValue::String(count.className)},
                                              {NRecord::ClassTitle, TCIMValue::String(count.classTitle)},
                                              {NRecord::Added, TCIMValue::Unsigned(count.added)},
                                              {NRecord::Removed, TCIMValue::Unsigned(count.removed)},
                                              {NRecord::Changed, TCIMValue::Unsigned(count.changed)}});
  }
  // Both counters are raised before use, so numbering starts at 1. Findings are counted through
  // the whole diff, not anew for each change.
  std::uint64_t number = 0;
  std::uint64_t findingNumber = 0;
  for (const TInventoryChange& change : diff.changes) {
    TNamespaceBuilder::TPropertyValues values = {{NRecord::Number, TCIMValue::Unsigned(++number)},
                                                 {NRecord::Change, TCIMValue::String(KindText(change.kind))},
                                                 {NRecord::ClassName, TCIMValue::String(change.className)},
                                                 {NRecord::ClassTitle, TCIMValue::String(change.classTitle)},
                                                 {NRecord::Machine, TCIMValue::String(change.machine)},
                                                 {NRecord::Instance, Strings(change.instances)}};
    // Other kinds concern a whole instance, section or machine, so they carry no property, old
    // value or new value, and those properties stay unset in their records.
    if (change.kind == TInventoryChange::TKind::Changed) {
      values.emplace_back(NRecord::PropertyName, TCIMValue::String(change.property));
      values.emplace_back(NRecord::PropertyLabel, TCIMValue::String(change.propertyLabel));
      values.emplace_back(NRecord::ValueType, TCIMValue::String(FileTypeName(change.type)));
      values.emplace_back(NRecord::Unit, TCIMValue::String(change.unit));
      values.emplace_back(NRecord::OldValue, ValueTexts(change.oldValue));
      values.emplace_back(NRecord::NewValue, ValueTexts(change.newValue));
      // The cleared flag is written only beside a condition, so a missing flag means that no
      // condition is involved, while false means that one is and was not cleared.
      if (!change.attention.empty()) {
        values.emplace_back(NRecord::Attention, TCIMValue::String(change.attention));
        values.emplace_back(NRecord::AttentionCleared, TCIMValue::Boolean(change.cleared));
      }
    }
    // Outside the branch above, because a change of any kind may bring details.
    AddDetails(values, change.details);
    builder.AddInstance(NRecord::ChangeClass, values);
    for (const TAddedFinding& finding : change.findings) {
      // A finding that names a class of its own supplies both the name and the title; otherwise
      // both come from the change, so the two always stem from the same source.
      const bool ownClass = !finding.className.empty();
      const std::string& className = ownClass ? finding.className : change.className;
      const std::string& classTitle = ownClass ? finding.classTitle : change.classTitle;
      TNamespaceBuilder::TPropertyValues found = {{NRecord::Number, TCIMValue::Unsigned(++findingNumber)},
                                                  {NRecord::ChangeNumber, TCIMValue::Unsigned(number)},
                                                  {NRecord::ClassName, TCIMValue::String(className)},
                                                  {NRecord::ClassTitle, TCIMValue::String(classTitle)},
                                                  {NRecord::Machine, TCIMValue::String(change.machine)},
                                                  {NRecord::Instance, Strings({finding.instance})},
                                                  {NRecord::PropertyName, TCIMValue::String(finding.value.property)},
                                                  {NRecord::PropertyLabel, TCIMValue::String(finding.value.label)},
                                                  {NRecord::ValueType, TCIMValue::String(FileTypeName(finding.value.type))},
                                                  {NRecord::Unit, TCIMValue::String(finding.value.unit)},
                                                  {NRecord::NewValue, ValueTexts(finding.value.value)},
                                                  {NRecord::Attention, TCIMValue::String(finding.condition)}};
      AddDetails(found, finding.readWith);
      builder.AddInstance(NRecord::FindingClass, found);
    }
  }
  return builder.Build();
}

TInventorySide LoadInventorySide(const std::string& argument) {
  TInventorySide side;
  // One argument may expand to several files, each kept with its name beside the namespace read
  // from it.
  for (const std::string& file : ExpandNamespaceArguments({argument})) {
    side.sources.push_back({file, LoadNamespaceFile(file)});
  }
  // Merged once every file is loaded; the single sources stay in the side along with the result.
  side.merged = MergeNamespaces(side.sources);
  return side;
}

namespace {

// Two fleets compared a pair of machines at a time; nothing for anything else, and for a fault,
// which the whole comparison tells in its own order.
std::optional<TInventoryDiff> CompareByPairs(const std::string& oldArgument, const std::string& newArgument,
                                             bool compareVolatile) {
  try {
    const std::vector<std::string> oldFiles = ExpandNamespaceArguments({oldArgument});
    // A single old inventory is no fleet, so it is left to the whole comparison before the new
    // argument is even expanded.
    if (oldFiles.size() < 2) return std::nullopt;
    // The loader is passed as a function, so the files are read from within the comparison and not
    // loaded here beforehand.
    return ComparePairedFleets(oldFiles, ExpandNamespaceArguments({newArgument}), LoadNamespaceFile, compareVolatile);
  } catch (const TNamespaceFileError&) {
    return std::nullopt;
  }
}

}  // namespace

NORXNXA20::PCIMNamespace CompareInventoryFiles(const std::string& oldArgument, const std::string& newArgument,
                                               bool compareVolatile, bool* differs) {
  std::optional<TInventoryDiff> diff = CompareByPairs(oldArgument, newArgument, compareVolatile);
  // Also reached when the pairwise comparison declined without a fault, so both sides are expanded
  // and loaded afresh here.
  if (!diff) {
    // The old side is loaded first, so when both have a fault the old one's is reported.
    const TInventorySide oldSide = LoadInventorySide(oldArgument);
    const TInventorySide newSide = LoadInventorySide(newArgument);
    diff = CompareInventories(oldSide, newSide, compareVolatile);
  }
  *differs = diff->HasChanges();
  // The inventories are named by the arguments as given, not by the files they expand to.
  return MakeChangeNamespace(*diff, oldArgument, newArgument, compareVolatile);
}

}  // namespace NCimreport
