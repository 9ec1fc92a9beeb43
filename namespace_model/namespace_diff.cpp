// The comparison of two inventories: which instances were added, removed and changed, and how.
#include "namespace_model/namespace_diff.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "collector/class_schema.h"
#include "inventory_report/change_record_names.h"

namespace NCimreport {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMProperty;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
typedef TInventoryChange::TKind TKind;

const char* const VolatileQualifier = "Volatile";
const char* const UnorderedQualifier = "Unordered";
// What a run could not read for lack of privileges, as the collector tells it.
const char* const OmissionClass = "CIM_InventoryOmission";
// Between the parts of an identity; no key value of an inventory holds it.
const char IdentitySeparator = '\x1f';

bool IsTrue(const TCIMValue& value) {
  return !value.IsArray() && value.GetType() == TCIMValue::TType::Boolean && value.GetBoolean();
}

bool HasFlag(const PCIMPropertyDecl& declaration, const char* qualifier) {
  return declaration && IsTrue(declaration->GetQualifier(qualifier, TCIMContext()));
}

std::string Text(const TCIMValue& value) { return value.IsNull() ? std::string() : value.ToString(); }

// The properties that say which machine an object is of: the machine is its identity already.
bool IsScopeProperty(const PCIMPropertyDecl& declaration) {
  const std::string& name = declaration->GetPropertyName(TCIMContext());
  return HasFlag(declaration, NMachineScope::AddedQualifier) || name == NMachineScope::SystemName ||
         name == NMachineScope::SystemCreationClassName || name == NMachineScope::CreationClassName;
}

// The schema's word on a property of the live inventory, for a namespace saved before its
// declarations carried the qualifiers; null for any other property.
const NInventory::TPropertySchema* SchemaOf(const std::string& classOrigin, const std::string& name) {
  static const std::unordered_map<std::string, const NInventory::TPropertySchema*> index = [] {
    std::unordered_map<std::string, const NInventory::TPropertySchema*> properties;
    for (const NInventory::TClassSchema& schema : NInventory::InventorySchema()) {
      for (const NInventory::TPropertySchema& property : schema.properties) {
        properties.emplace(schema.name + IdentitySeparator + property.name, &property);
      }
    }
    return properties;
  }();
  const auto found = index.find(classOrigin + IdentitySeparator + name);
  return found == index.end() ? nullptr : found->second;
}

std::string TitleOf(const PCIMClass& cimClass) {
  const std::string title = Text(cimClass->GetQualifier("DisplayName", TCIMContext()));
  return title.empty() ? cimClass->GetClassName(TCIMContext()) : title;
}

bool IsSystemClass(const PCIMNamespace& cimNamespace, PCIMClass cimClass) {
  // Bounded, in case a foreign namespace names a class its own ancestor.
  for (int depth = 0; cimClass && depth < 64; ++depth) {
    if (cimClass->GetClassName(TCIMContext()) == NMachineScope::SystemClass) return true;
    const std::string& super = cimClass->GetSuperClassName(TCIMContext());
    if (super.empty()) return false;
    cimClass = cimNamespace->GetClass(super, TCIMContext());
  }
  return false;
}

// One instance of one side, with what matches it to its counterpart.
struct TEntry {
  PCIMInstance instance;
  std::string machine;
  std::string identity;  // machine and key values; empty for a class without keys
  std::string name;      // the key values as a reader names the instance
};

// Names a keyless instance by the first of these it has.
const char* const NamingProperties[] = {"Name", "ElementName", "DeviceID", "Tag"};

// The instances of one side, class by class, each with its machine and its identity.
class TSideIndex {
 public:
  TSideIndex(const TInventorySide& side, bool fleet) : cimNamespace(side.merged) {
    defaultMachine = fleet && side.sources.size() == 1 ? MachineNameOf(side.sources.front()) : std::string();
    classNames = cimNamespace->GetClassNames(TCIMContext());
    std::vector<std::string> associations;
    for (const std::string& className : classNames) {
      const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
      if (cimClass->IsAssociation(TCIMContext())) {
        associations.push_back(className);
      } else {
        AddClass(className, cimClass, fleet);
      }
    }
    for (const std::string& className : associations) AddAssociations(className);
    for (const TEntry& entry : Entries(OmissionClass)) {
      omissions.insert(entry.machine + IdentitySeparator +
                       Text(entry.instance->GetPropertyValue("ClassName", TCIMContext())) + IdentitySeparator +
                       Text(entry.instance->GetPropertyValue("PropertyName", TCIMContext())));
    }
  }

  const std::vector<std::string>& ClassNames() const { return classNames; }
  PCIMClass Class(const std::string& className) const { return cimNamespace->GetClass(className, TCIMContext()); }
  const std::vector<TEntry>& Entries(const std::string& className) const {
    static const std::vector<TEntry> none;
    const auto found = entries.find(className);
    return found == entries.end() ? none : found->second;
  }
  bool IsKeyed(const std::string& className) const { return keyed.count(className) != 0; }
  const std::unordered_set<std::string>& Machines() const { return machines; }
  // True when the run could not read the class (property empty) or the property of the class
  // on the machine, for lack of privileges: its absence there is no change.
  bool Omits(const std::string& machine, const std::string& className, const std::string& property) const {
    return !omissions.empty() &&
           omissions.count(machine + IdentitySeparator + className + IdentitySeparator + property) != 0;
  }

 private:
  struct TPlace {
    std::string machine;
    std::string identity;
    std::string name;
  };

  void AddClass(const std::string& className, const PCIMClass& cimClass, bool fleet) {
    const bool isSystem = IsSystemClass(cimNamespace, cimClass);
    std::vector<std::string> keys;
    bool hasKeys = false;
    for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      if (!declaration->IsKey(TCIMContext()) || IsScopeProperty(declaration)) continue;
      hasKeys = true;
      const std::string& name = declaration->GetPropertyName(TCIMContext());
      // In a fleet the system's name is its machine's.
      if (!(fleet && isSystem && name == "Name")) keys.push_back(name);
    }
    if (hasKeys) keyed.insert(className);
    std::vector<TEntry>& list = entries[className];
    for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
      TEntry entry;
      entry.instance = instance;
      entry.machine = Text(instance->GetPropertyValue(NMachineScope::SystemName, TCIMContext()));
      if (entry.machine.empty() && fleet && isSystem) entry.machine = Text(instance->GetPropertyValue("Name", TCIMContext()));
      if (entry.machine.empty()) entry.machine = defaultMachine;
      if (hasKeys) {
        entry.identity = entry.machine;
        for (const std::string& key : keys) {
          const std::string value = Text(instance->GetPropertyValue(key, TCIMContext()));
          entry.identity += IdentitySeparator + value;
          if (!value.empty()) entry.name += (entry.name.empty() ? "" : ", ") + value;
        }
        if (keys.empty()) entry.name = entry.machine;
      } else {
        for (const char* naming : NamingProperties) {
          entry.name = Text(instance->GetPropertyValue(naming, TCIMContext()));
          if (!entry.name.empty()) break;
        }
      }
      if (!entry.machine.empty()) machines.insert(entry.machine);
      places.emplace(instance->GetObjectPath(TCIMContext()), TPlace{entry.machine, entry.identity, entry.name});
      list.push_back(std::move(entry));
    }
  }

  // An association is its two ends.
  void AddAssociations(const std::string& className) {
    keyed.insert(className);
    std::vector<TEntry>& list = entries[className];
    for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
      TEntry entry;
      entry.instance = instance;
      bool first = true;
      for (const PCIMProperty& property : instance->GetProperties(TCIMContext())) {
        if (property->GetType(TCIMContext()) != TCIMValue::TType::Reference) continue;
        const std::string path = Text(property->GetValue(TCIMContext()));
        const auto place = places.find(path);
        const TPlace end = place == places.end() ? TPlace{defaultMachine, path, path} : place->second;
        if (first) entry.machine = end.machine;
        entry.identity += IdentitySeparator + end.identity;
        entry.name += (first ? "" : " \u2192 ") + end.name;
        first = false;
      }
      entry.identity = entry.machine + entry.identity;
      list.push_back(std::move(entry));
    }
  }

  PCIMNamespace cimNamespace;
  std::string defaultMachine;
  std::vector<std::string> classNames;
  std::unordered_map<std::string, std::vector<TEntry>> entries;
  std::unordered_set<std::string> keyed;
  std::unordered_map<std::string, TPlace> places;
  std::unordered_set<std::string> machines;
  std::unordered_set<std::string> omissions;
};

// A property the comparison looks at.
struct TCompared {
  std::string name;
  std::string label;
  std::string unit;
  bool unordered;
  TCIMValue::TType type;
};

// The element texts of an array in text order, with the elements.
std::vector<std::pair<std::string, TCIMValue>> SortedElements(const TCIMValue& value) {
  std::vector<std::pair<std::string, TCIMValue>> elements;
  if (!value.IsArray()) return elements;
  elements.reserve(value.GetElements().size());
  for (const TCIMValue& element : value.GetElements()) elements.emplace_back(element.ToString(), element);
  std::sort(elements.begin(), elements.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return elements;
}

bool SameValue(const TCIMValue& a, const TCIMValue& b, bool unordered) {
  if (!unordered || !a.IsArray() || !b.IsArray()) return a == b;
  const auto left = SortedElements(a);
  const auto right = SortedElements(b);
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [](const auto& x, const auto& y) { return x.first == y.first; });
}

// The elements of a that b lacks (as many times as a has them more often), in text order.
TCIMValue ElementsMissingFrom(const TCIMValue& a, const TCIMValue& b) {
  const auto left = SortedElements(a);
  const auto right = SortedElements(b);
  std::vector<TCIMValue> missing;
  std::size_t j = 0;
  for (const auto& element : left) {
    while (j < right.size() && right[j].first < element.first) ++j;
    if (j < right.size() && right[j].first == element.first) {
      ++j;
    } else {
      missing.push_back(element.second);
    }
  }
  return TCIMValue::Array(a.GetType(), std::move(missing));
}

// The value as the comparison of keyless instances sees it.
std::string SignatureText(const TCIMValue& value, bool unordered) {
  if (!unordered || !value.IsArray()) return std::string(value.IsNull() ? "\x1e" : "") + Text(value);
  std::string text;
  for (const auto& element : SortedElements(value)) text += element.first + IdentitySeparator;
  return text;
}

class TComparison {
 public:
  TComparison(const TInventorySide& oldSide, const TInventorySide& newSide, bool volatileToo, bool isFleet)
      : before(oldSide, isFleet), after(newSide, isFleet), compareVolatile(volatileToo), fleet(isFleet) {}

  TInventoryDiff Run() {
    if (fleet) CompareMachines();
    std::vector<std::string> classes = before.ClassNames();
    const std::unordered_set<std::string> known(classes.begin(), classes.end());
    for (const std::string& name : after.ClassNames()) {
      if (known.count(name) == 0) classes.push_back(name);
    }
    for (const std::string& className : classes) {
      const PCIMClass oldClass = before.Class(className);
      const PCIMClass newClass = after.Class(className);
      if (!newClass) {
        AddWhole(TKind::SectionRemoved, oldClass, before.Entries(className));
      } else if (!oldClass) {
        AddWhole(TKind::SectionAdded, newClass, after.Entries(className));
      } else {
        CompareClass(className, oldClass, newClass);
      }
    }
    return std::move(result);
  }

 private:
  // Machines that left, then machines that joined, each in name order.
  void CompareMachines() {
    for (const auto& [kind, mine, theirs] : {std::make_tuple(TKind::MachineRemoved, &before, &after),
                                             std::make_tuple(TKind::MachineAdded, &after, &before)}) {
      std::vector<std::string> alone;
      for (const std::string& machine : mine->Machines()) {
        if (theirs->Machines().count(machine) == 0) alone.push_back(machine);
      }
      std::sort(alone.begin(), alone.end());
      for (const std::string& machine : alone) AddMachine(kind, machine);
    }
  }

  void AddMachine(TKind kind, const std::string& machine) {
    gone.insert(machine);
    TInventoryChange change;
    change.kind = kind;
    change.classTitle = NChangeRecords::MachinesTitle;
    change.machine = machine;
    TSectionCount& count = CountOf("", NChangeRecords::MachinesTitle);
    ++(kind == TKind::MachineAdded ? count.added : count.removed);
    result.changes.push_back(std::move(change));
  }

  // Instances of machines that joined or left the fleet are told with their machine.
  bool IsGone(const TEntry& entry) const { return gone.count(entry.machine) != 0; }

  TSectionCount& CountOf(const std::string& className, const std::string& title) {
    const auto found = countIndex.find(className);
    if (found != countIndex.end()) return result.sections[found->second];
    countIndex.emplace(className, result.sections.size());
    TSectionCount count;
    count.className = className;
    count.classTitle = title;
    result.sections.push_back(count);
    return result.sections.back();
  }

  // A class of one side only: one change per machine, naming its instances.
  void AddWhole(TKind kind, const PCIMClass& cimClass, const std::vector<TEntry>& entries) {
    std::map<std::string, std::vector<std::string>> byMachine;
    const std::string className = cimClass->GetClassName(TCIMContext());
    const TSideIndex& other = kind == TKind::SectionAdded ? before : after;
    for (const TEntry& entry : entries) {
      if (!IsGone(entry) && !other.Omits(entry.machine, className, "")) byMachine[entry.machine].push_back(entry.name);
    }
    if (byMachine.empty()) return;
    TSectionCount& count = CountOf(className, TitleOf(cimClass));
    for (auto& [machine, names] : byMachine) {
      (kind == TKind::SectionAdded ? count.added : count.removed) += names.size();
      TInventoryChange change;
      change.kind = kind;
      change.className = className;
      change.classTitle = count.classTitle;
      change.machine = machine;
      change.instances = std::move(names);
      result.changes.push_back(std::move(change));
    }
  }

  std::vector<TCompared> ComparedProperties(const PCIMClass& oldClass, const PCIMClass& newClass) const {
    std::vector<TCompared> compared;
    std::unordered_set<std::string> seen;
    for (const PCIMClass& cimClass : {oldClass, newClass}) {
      const PCIMClass& other = cimClass == oldClass ? newClass : oldClass;
      for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
        const std::string& name = declaration->GetPropertyName(TCIMContext());
        if (!seen.insert(name).second) continue;
        if (declaration->IsKey(TCIMContext()) || declaration->GetType(TCIMContext()) == TCIMValue::TType::Reference ||
            IsScopeProperty(declaration)) {
          continue;
        }
        const PCIMPropertyDecl counterpart = other->GetPropertyDecl(name, TCIMContext());
        const NInventory::TPropertySchema* schema = SchemaOf(declaration->GetClassOrigin(TCIMContext()), name);
        const bool isVolatile = HasFlag(declaration, VolatileQualifier) || HasFlag(counterpart, VolatileQualifier) ||
                                (schema != nullptr && schema->IsVolatile());
        if (isVolatile && !compareVolatile) continue;
        TCompared property;
        property.name = name;
        property.label = Text(declaration->GetQualifier("DisplayName", TCIMContext()));
        if (property.label.empty()) property.label = name;
        property.unit = Text(declaration->GetQualifier("PUnit", TCIMContext()));
        if (property.unit.empty() && schema != nullptr) property.unit = schema->unit;
        property.unordered = HasFlag(declaration, UnorderedQualifier) || HasFlag(counterpart, UnorderedQualifier) ||
                             (schema != nullptr && schema->IsUnordered());
        property.type = declaration->GetType(TCIMContext());
        compared.push_back(std::move(property));
      }
    }
    return compared;
  }

  void CompareClass(const std::string& className, const PCIMClass& oldClass, const PCIMClass& newClass) {
    const std::vector<TCompared> properties = ComparedProperties(oldClass, newClass);
    const std::string title = TitleOf(newClass);
    const std::vector<TEntry>& oldEntries = before.Entries(className);
    const std::vector<TEntry>& newEntries = after.Entries(className);
    std::vector<bool> matched(newEntries.size(), false);
    std::vector<const TEntry*> removed;
    std::vector<std::pair<const TEntry*, const TEntry*>> pairs;
    if (before.IsKeyed(className) && after.IsKeyed(className)) {
      // A foreign namespace may give two instances the same identity (keys that differ only in
      // what the machine already says): those pair in the order they come.
      struct TCandidates {
        std::vector<std::size_t> entries;
        std::size_t next = 0;
      };
      std::unordered_map<std::string, TCandidates> byIdentity;
      byIdentity.reserve(newEntries.size());
      for (std::size_t i = 0; i < newEntries.size(); ++i) byIdentity[newEntries[i].identity].entries.push_back(i);
      for (const TEntry& entry : oldEntries) {
        if (IsGone(entry)) continue;
        const auto found = byIdentity.find(entry.identity);
        if (found != byIdentity.end() && found->second.next < found->second.entries.size()) {
          const std::size_t counterpart = found->second.entries[found->second.next++];
          matched[counterpart] = true;
          pairs.emplace_back(&entry, &newEntries[counterpart]);
        } else {
          removed.push_back(&entry);
        }
      }
    } else {
      MatchByValues(properties, oldEntries, newEntries, matched, removed, pairs);
    }
    for (const auto& [oldEntry, newEntry] : pairs) ComparePair(className, title, properties, *oldEntry, *newEntry);
    for (const TEntry* entry : removed) {
      if (!after.Omits(entry->machine, className, "")) AddInstance(TKind::Removed, className, title, *entry);
    }
    for (std::size_t i = 0; i < newEntries.size(); ++i) {
      const TEntry& entry = newEntries[i];
      if (!matched[i] && !IsGone(entry) && !before.Omits(entry.machine, className, "")) {
        AddInstance(TKind::Added, className, title, entry);
      }
    }
  }

  // Instances without keys: equal values match; of what is left, a lone old and a lone new
  // instance of one machine are the same instance changed.
  void MatchByValues(const std::vector<TCompared>& properties, const std::vector<TEntry>& oldEntries,
                     const std::vector<TEntry>& newEntries, std::vector<bool>& matched,
                     std::vector<const TEntry*>& removed, std::vector<std::pair<const TEntry*, const TEntry*>>& pairs) {
    auto signature = [&](const TEntry& entry) {
      std::string text = entry.machine;
      for (const TCompared& property : properties) {
        text += IdentitySeparator +
                SignatureText(entry.instance->GetPropertyValue(property.name, TCIMContext()), property.unordered);
      }
      return text;
    };
    std::unordered_multimap<std::string, std::size_t> bySignature;
    for (std::size_t i = 0; i < newEntries.size(); ++i) {
      if (!IsGone(newEntries[i])) bySignature.emplace(signature(newEntries[i]), i);
    }
    std::map<std::string, std::vector<const TEntry*>> leftOld;
    for (const TEntry& entry : oldEntries) {
      if (IsGone(entry)) continue;
      const auto found = bySignature.find(signature(entry));
      if (found != bySignature.end()) {
        matched[found->second] = true;
        bySignature.erase(found);
      } else {
        leftOld[entry.machine].push_back(&entry);
      }
    }
    std::map<std::string, std::vector<std::size_t>> leftNew;
    for (std::size_t i = 0; i < newEntries.size(); ++i) {
      if (!matched[i] && !IsGone(newEntries[i])) leftNew[newEntries[i].machine].push_back(i);
    }
    for (const auto& [machine, entries] : leftOld) {
      const auto counterpart = leftNew.find(machine);
      if (entries.size() == 1 && counterpart != leftNew.end() && counterpart->second.size() == 1) {
        matched[counterpart->second.front()] = true;
        pairs.emplace_back(entries.front(), &newEntries[counterpart->second.front()]);
      } else {
        removed.insert(removed.end(), entries.begin(), entries.end());
      }
    }
  }

  void ComparePair(const std::string& className, const std::string& title, const std::vector<TCompared>& properties,
                   const TEntry& oldEntry, const TEntry& newEntry) {
    bool changed = false;
    for (const TCompared& property : properties) {
      TCIMValue oldValue = oldEntry.instance->GetPropertyValue(property.name, TCIMContext());
      TCIMValue newValue = newEntry.instance->GetPropertyValue(property.name, TCIMContext());
      if (SameValue(oldValue, newValue, property.unordered)) continue;
      if ((newValue.IsNull() && after.Omits(newEntry.machine, className, property.name)) ||
          (oldValue.IsNull() && before.Omits(oldEntry.machine, className, property.name))) {
        continue;
      }
      if (!changed) ++CountOf(className, title).changed;
      changed = true;
      TInventoryChange change;
      change.kind = TKind::Changed;
      change.className = className;
      change.classTitle = title;
      change.machine = newEntry.machine;
      change.instances = {newEntry.name};
      change.property = property.name;
      change.propertyLabel = property.label;
      change.unit = property.unit;
      change.type = property.type;
      if (property.unordered && oldValue.IsArray() && newValue.IsArray()) {
        change.oldValue = ElementsMissingFrom(oldValue, newValue);
        change.newValue = ElementsMissingFrom(newValue, oldValue);
      } else {
        change.oldValue = std::move(oldValue);
        change.newValue = std::move(newValue);
      }
      result.changes.push_back(std::move(change));
    }
  }

  void AddInstance(TKind kind, const std::string& className, const std::string& title, const TEntry& entry) {
    TSectionCount& count = CountOf(className, title);
    ++(kind == TKind::Added ? count.added : count.removed);
    TInventoryChange change;
    change.kind = kind;
    change.className = className;
    change.classTitle = title;
    change.machine = entry.machine;
    change.instances = {entry.name};
    result.changes.push_back(std::move(change));
  }

  TSideIndex before;
  TSideIndex after;
  bool compareVolatile;
  bool fleet;
  std::unordered_set<std::string> gone;  // machines on one side only
  TInventoryDiff result;
  std::unordered_map<std::string, std::size_t> countIndex;
};

}  // namespace

TInventoryDiff CompareInventories(const TInventorySide& oldSide, const TInventorySide& newSide, bool compareVolatile) {
  const bool fleet = oldSide.sources.size() > 1 || newSide.sources.size() > 1;
  return TComparison(oldSide, newSide, compareVolatile, fleet).Run();
}

}  // namespace NCimreport
