// The comparison of two inventories: which instances were added, removed and changed, and how.
#include "namespace_model/namespace_diff.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "namespace_model/added_attention.h"
#include "namespace_model/hardware_identity.h"
#include "namespace_model/inventory_side_index.h"
#include "collector/class_schema.h"
#include "inventory_report/attention_condition.h"
#include "inventory_report/change_record_names.h"

namespace NCimreport {

namespace {

// The object model's names, as the side index uses them.
using namespace NInventorySideIndex;
typedef TInventoryChange::TKind TKind;

const char* const VolatileQualifier = "Volatile";
const char* const UnorderedQualifier = "Unordered";
const char* const AttentionQualifier = "Attention";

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

// A condition that a group's value puts on a property of its members: a bond's on its ports' links.
struct TMemberCondition {
  std::string group;  // the property that names the members ("BondMembers")
  std::string text;   // its "Attention" qualifier ("members LinkState != up")
  NAttentionCondition::TMembersCondition condition;
};

// A property the comparison looks at.
struct TCompared {
  std::string name;
  std::string label;
  std::string unit;
  bool unordered;
  TCIMValue::TType type;
  std::string attention;  // the condition of its "Attention" qualifier
  std::vector<TMemberCondition> asMember;  // the conditions that groups of its class put on it
  // Volatile, and compared only where its condition holds on one side: a measurement that says
  // something needs a person ("Missing members 0 -> 1"), not one that wanders below its limit.
  bool onlyWhenItNeedsAPerson = false;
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

// By class, the properties that the comparison looks at.
typedef std::unordered_map<std::string, std::vector<TCompared>> TComparedByClass;

// The instances of one class of both sides, paired.
struct TClassMatch {
  const std::vector<TCompared>* properties = nullptr;
  std::vector<std::pair<const TEntry*, const TEntry*>> pairs;  // in the order of the old side
  std::vector<const TEntry*> removed;
  std::vector<const TEntry*> added;
};

// A value that only reads right with others of its instance: a sensor's reading with the power
// of ten and the unit it is given in.
struct TReadWith {
  const char* className;
  const char* property;
  std::vector<const char*> companions;
};
const TReadWith kReadWith[] = {{"CIM_NumericSensor", "CurrentReading", {"UnitModifier", "BaseUnits"}}};

class TComparison {
 public:
  // What of each of the machines of the side needs a person, class by class, each finding with
  // its section: one walk of the side for them all.
  static std::map<std::string, std::vector<TAddedFinding>> MachineFindings(
      const TSideIndex& side, const std::unordered_set<std::string>& machines) {
    std::map<std::string, std::vector<TAddedFinding>> findings;
    if (machines.empty()) return findings;
    for (const std::string& className : side.ClassNames()) {
      const PCIMClass cimClass = side.Class(className);
      for (const TEntry& entry : side.Entries(className)) {
        if (machines.count(entry.machine) == 0) continue;
        for (TAddedFinding& finding : FindingsOf(side, cimClass, entry)) {
          finding.className = className;
          finding.classTitle = TitleOf(cimClass);
          findings[entry.machine].push_back(std::move(finding));
        }
      }
    }
    return findings;
  }

  // compared, when given, holds the compared properties of the classes of pairs compared before.
  TComparison(const TInventorySide& oldSide, const TInventorySide& newSide, bool volatileToo, bool isFleet,
              TComparedByClass* compared)
      : before(oldSide, isFleet),
        after(newSide, isFleet),
        compareVolatile(volatileToo),
        fleet(isFleet),
        comparedByClass(compared != nullptr ? *compared : ownCompared) {}

  TInventoryDiff Run() {
    if (fleet) CompareMachines();
    std::vector<std::string> classes = before.ClassNames();
    const std::unordered_set<std::string> known(classes.begin(), classes.end());
    for (const std::string& name : after.ClassNames()) {
      if (known.count(name) == 0) classes.push_back(name);
    }
    MatchAll(classes);
    for (const std::string& className : classes) {
      const PCIMClass oldClass = before.Class(className);
      const PCIMClass newClass = after.Class(className);
      if (!newClass) {
        AddWhole(TKind::SectionRemoved, oldClass, before.Entries(className));
      } else if (!oldClass) {
        AddWhole(TKind::SectionAdded, newClass, after.Entries(className));
      } else {
        ReportClass(className, newClass, matches.at(className));
      }
    }
    return std::move(result);
  }

 private:
  // Each instance is matched knowing how the instances it names were: the classes known by
  // their keys and values first, then the parts known by their containers, then the links.
  void MatchAll(const std::vector<std::string>& classes) {
    std::vector<std::string> links;
    auto match = [&](const std::string& className) {
      const PCIMClass oldClass = before.Class(className);
      const PCIMClass newClass = after.Class(className);
      if (oldClass && newClass && matches.count(className) == 0) {
        matches.emplace(className, MatchClass(className, oldClass, newClass));
      }
    };
    for (const std::string& className : classes) {
      const PCIMClass newClass = after.Class(className);
      if (newClass && newClass->IsAssociation(TCIMContext())) {
        links.push_back(className);
        continue;
      }
      const THardwareIdentity* hardware = HardwareIdentityOf(className);
      if (hardware == nullptr || hardware->containerAssociation.empty()) match(className);
    }
    for (const THardwareIdentity& hardware : HardwareIdentities()) {
      if (!hardware.containerAssociation.empty()) match(hardware.className);
    }
    for (const std::string& className : classes) match(className);
  }

  // What an instance stands for in the identities of others: the same for an instance and its
  // counterpart, its own side's for an instance without one.
  static std::string TokenOf(bool old, const TEntry* entry, const std::string& path) {
    if (entry == nullptr) return path;
    if (entry->token != 0) return "=" + std::to_string(entry->token);
    return (old ? "<" : ">") + (entry->identity.empty() ? entry->path : entry->identity);
  }

  // The identity an instance has by its keys; a link's is its machine and its two ends.
  std::string IdentityOf(bool old, const TEntry& entry) const {
    if (entry.ends.empty()) return entry.identity;
    std::string identity = entry.machine;
    for (std::size_t i = 0; i < entry.ends.size(); ++i) {
      identity += IdentitySeparator + TokenOf(old, entry.endEntries[i], entry.ends[i]);
    }
    return identity;
  }

  // The instance's identity in one way of knowing it; false when it lacks a value for it.
  bool WayIdentity(bool old, const TEntry& entry, const std::vector<std::string>& way, std::string& identity) const {
    identity = entry.machine;
    for (const std::string& name : way) {
      std::string value;
      if (name == ContainerIdentity) {
        const TEntry* container = (old ? before : after).ContainerOf(entry);
        if (container == nullptr) return false;
        value = TokenOf(old, container, container->path);
      } else {
        value = Text(entry.instance->GetPropertyValue(name, TCIMContext()));
      }
      if (value.empty()) return false;
      identity += IdentitySeparator + value;
    }
    return true;
  }

  // True when a way of knowing both instances tells them apart: another disk in the same port.
  bool AreDifferent(const THardwareIdentity& hardware, const TEntry& oldEntry, const TEntry& newEntry) const {
    for (const std::vector<std::string>& way : hardware.ways) {
      std::string a;
      std::string b;
      if (WayIdentity(true, oldEntry, way, a) && WayIdentity(false, newEntry, way, b) && a != b) return true;
    }
    return false;
  }

  struct TPairing {
    const std::vector<TEntry>& oldEntries;
    const std::vector<TEntry>& newEntries;
    std::vector<bool> oldMatched;
    std::vector<bool> newMatched;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;

    TPairing(const std::vector<TEntry>& olds, const std::vector<TEntry>& news)
        : oldEntries(olds), newEntries(news), oldMatched(olds.size(), false), newMatched(news.size(), false) {}
    void Pair(std::size_t oldIndex, std::size_t newIndex) {
      oldMatched[oldIndex] = true;
      newMatched[newIndex] = true;
      pairs.emplace_back(oldIndex, newIndex);
    }
  };

  bool IsOpen(const TPairing& pairing, bool old, std::size_t index) const {
    const auto& matched = old ? pairing.oldMatched : pairing.newMatched;
    const auto& entries = old ? pairing.oldEntries : pairing.newEntries;
    return !matched[index] && !IsGone(entries[index]);
  }

  // Pairs the instances that one way names alike, one on each side; where a way names several
  // instances of one side alike (two disks of one model and size) it tells none of them.
  void MatchByWay(const std::vector<std::string>& way, TPairing& pairing) const {
    struct TNamed {
      std::vector<std::size_t> olds;
      std::vector<std::size_t> news;
    };
    std::unordered_map<std::string, TNamed> byWay;
    std::string identity;
    for (std::size_t i = 0; i < pairing.oldEntries.size(); ++i) {
      if (IsOpen(pairing, true, i) && WayIdentity(true, pairing.oldEntries[i], way, identity)) byWay[identity].olds.push_back(i);
    }
    for (std::size_t i = 0; i < pairing.newEntries.size(); ++i) {
      if (IsOpen(pairing, false, i) && WayIdentity(false, pairing.newEntries[i], way, identity)) byWay[identity].news.push_back(i);
    }
    for (const auto& [named, indices] : byWay) {
      if (indices.olds.size() == 1 && indices.news.size() == 1) pairing.Pair(indices.olds.front(), indices.news.front());
    }
  }

  // Pairs by key values what no way of knowing tells apart. A foreign namespace may give two
  // instances the same identity (keys that differ only in what the machine already says):
  // those pair in the order they come.
  void MatchByKeys(const THardwareIdentity* hardware, TPairing& pairing) const {
    std::unordered_map<std::string, std::vector<std::size_t>> byIdentity;
    byIdentity.reserve(pairing.newEntries.size());
    for (std::size_t i = 0; i < pairing.newEntries.size(); ++i) {
      if (IsOpen(pairing, false, i)) byIdentity[IdentityOf(false, pairing.newEntries[i])].push_back(i);
    }
    for (std::size_t i = 0; i < pairing.oldEntries.size(); ++i) {
      if (!IsOpen(pairing, true, i)) continue;
      const auto found = byIdentity.find(IdentityOf(true, pairing.oldEntries[i]));
      if (found == byIdentity.end()) continue;
      for (const std::size_t candidate : found->second) {
        if (pairing.newMatched[candidate]) continue;
        if (hardware != nullptr && AreDifferent(*hardware, pairing.oldEntries[i], pairing.newEntries[candidate])) continue;
        pairing.Pair(i, candidate);
        break;
      }
    }
  }

  // Instances without keys: equal values match; of what is left, a lone old and a lone new
  // instance of one machine are the same instance changed.
  void MatchByValues(const std::vector<TCompared>& properties, TPairing& pairing) const {
    auto signature = [&](const TEntry& entry) {
      std::string text = entry.machine;
      for (const TCompared& property : properties) {
        text += IdentitySeparator +
                SignatureText(entry.instance->GetPropertyValue(property.name, TCIMContext()), property.unordered);
      }
      return text;
    };
    std::unordered_multimap<std::string, std::size_t> bySignature;
    for (std::size_t i = 0; i < pairing.newEntries.size(); ++i) {
      if (IsOpen(pairing, false, i)) bySignature.emplace(signature(pairing.newEntries[i]), i);
    }
    for (std::size_t i = 0; i < pairing.oldEntries.size(); ++i) {
      if (!IsOpen(pairing, true, i)) continue;
      const auto found = bySignature.find(signature(pairing.oldEntries[i]));
      if (found == bySignature.end()) continue;
      pairing.Pair(i, found->second);
      bySignature.erase(found);
    }
    std::map<std::string, std::vector<std::size_t>> leftOld;
    std::map<std::string, std::vector<std::size_t>> leftNew;
    for (std::size_t i = 0; i < pairing.oldEntries.size(); ++i) {
      if (IsOpen(pairing, true, i)) leftOld[pairing.oldEntries[i].machine].push_back(i);
    }
    for (std::size_t i = 0; i < pairing.newEntries.size(); ++i) {
      if (IsOpen(pairing, false, i)) leftNew[pairing.newEntries[i].machine].push_back(i);
    }
    for (const auto& [machine, olds] : leftOld) {
      const auto news = leftNew.find(machine);
      if (olds.size() == 1 && news != leftNew.end() && news->second.size() == 1) pairing.Pair(olds.front(), news->second.front());
    }
  }

  TClassMatch MatchClass(const std::string& className, const PCIMClass& oldClass, const PCIMClass& newClass) {
    TClassMatch match;
    auto compared = comparedByClass.find(className);
    if (compared == comparedByClass.end()) {
      compared = comparedByClass.emplace(className, ComparedProperties(className, oldClass, newClass)).first;
    }
    match.properties = &compared->second;
    TPairing pairing(before.Entries(className), after.Entries(className));
    if (before.IsKeyed(className) && after.IsKeyed(className)) {
      const THardwareIdentity* hardware = HardwareIdentityOf(className);
      if (hardware != nullptr) {
        for (const std::vector<std::string>& way : hardware->ways) MatchByWay(way, pairing);
      }
      MatchByKeys(hardware, pairing);
    } else {
      MatchByValues(*match.properties, pairing);
    }
    std::sort(pairing.pairs.begin(), pairing.pairs.end());
    for (const auto& [oldIndex, newIndex] : pairing.pairs) {
      const TEntry& oldEntry = pairing.oldEntries[oldIndex];
      const TEntry& newEntry = pairing.newEntries[newIndex];
      match.pairs.emplace_back(&oldEntry, &newEntry);
      oldEntry.token = newEntry.token = ++matchedCount;
    }
    for (std::size_t i = 0; i < pairing.oldEntries.size(); ++i) {
      if (IsOpen(pairing, true, i)) match.removed.push_back(&pairing.oldEntries[i]);
    }
    for (std::size_t i = 0; i < pairing.newEntries.size(); ++i) {
      if (IsOpen(pairing, false, i)) match.added.push_back(&pairing.newEntries[i]);
    }
    return match;
  }

  void ReportClass(const std::string& className, const PCIMClass& newClass, const TClassMatch& match) {
    const std::string title = TitleOf(newClass);
    for (const auto& [oldEntry, newEntry] : match.pairs) {
      ComparePair(className, title, *match.properties, *oldEntry, *newEntry);
    }
    for (const TEntry* entry : match.removed) {
      if (!after.Omits(entry->machine, className, "") && !LinksOneSideOnly(*entry)) {
        AddInstance(TKind::Removed, newClass, title, *entry);
      }
    }
    for (const TEntry* entry : match.added) {
      if (!before.Omits(entry->machine, className, "") && !LinksOneSideOnly(*entry)) {
        AddInstance(TKind::Added, newClass, title, *entry);
      }
    }
  }

  // True for a link of an instance removed or added: the instance tells it.
  static bool LinksOneSideOnly(const TEntry& entry) {
    for (const TEntry* end : entry.endEntries) {
      if (end != nullptr && end->token == 0) return true;
    }
    return false;
  }

  // Machines that left, then machines that joined, each in name order.
  void CompareMachines() {
    for (const auto& [kind, mine, theirs] : {std::make_tuple(TKind::MachineRemoved, &before, &after),
                                             std::make_tuple(TKind::MachineAdded, &after, &before)}) {
      std::vector<std::string> alone;
      for (const std::string& machine : mine->Machines()) {
        if (theirs->Machines().count(machine) == 0) alone.push_back(machine);
      }
      std::sort(alone.begin(), alone.end());
      // A machine that joins needing a person says so as hardware added does.
      std::map<std::string, std::vector<TAddedFinding>> findings;
      if (kind == TKind::MachineAdded) findings = MachineFindings(after, {alone.begin(), alone.end()});
      for (const std::string& machine : alone) AddMachine(kind, machine, std::string(), std::move(findings[machine]));
    }
    // A machine that one side could not collect is not compared: what it lacks there is unknown.
    std::map<std::string, std::string> notCollected;
    for (const auto& [side, index] : {std::make_pair("old", &before), std::make_pair("new", &after)}) {
      for (const auto& [machine, reason] : index->Uncollected()) {
        if (gone.count(machine) != 0) continue;
        std::string& why = notCollected[machine];
        why += (why.empty() ? "" : "; ") + std::string(side) + (reason.empty() ? "" : ": " + reason);
      }
    }
    for (const auto& [machine, why] : notCollected) AddMachine(TKind::MachineNotCollected, machine, why);
  }

  void AddMachine(TKind kind, const std::string& machine, const std::string& why = std::string(),
                  std::vector<TAddedFinding> findings = {}) {
    gone.insert(machine);
    TInventoryChange change;
    change.kind = kind;
    change.classTitle = NChangeRecords::MachinesTitle;
    change.machine = machine;
    if (!why.empty()) change.instances = {why};
    change.findings = std::move(findings);
    TSectionCount& count = CountOf("", NChangeRecords::MachinesTitle);
    ++(kind == TKind::MachineAdded ? count.added : kind == TKind::MachineRemoved ? count.removed : count.changed);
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
    std::map<std::string, std::vector<TAddedFinding>> findings;
    if (kind == TKind::SectionAdded) {
      for (const TEntry& entry : entries) {
        if (byMachine.count(entry.machine) == 0) continue;
        for (TAddedFinding& finding : FindingsOf(after, cimClass, entry)) findings[entry.machine].push_back(std::move(finding));
      }
    }
    for (auto& [machine, names] : byMachine) {
      (kind == TKind::SectionAdded ? count.added : count.removed) += names.size();
      TInventoryChange change;
      change.kind = kind;
      change.className = className;
      change.classTitle = count.classTitle;
      change.machine = machine;
      change.instances = std::move(names);
      change.findings = std::move(findings[machine]);
      result.changes.push_back(std::move(change));
    }
  }

  std::vector<TCompared> ComparedProperties(const std::string& className, const PCIMClass& oldClass,
                                            const PCIMClass& newClass) const {
    // Keys that are the kernel's names are compared too: matched by identity, a renamed disk
    // shows its old and new name.
    const THardwareIdentity* hardware = HardwareIdentityOf(className);
    const bool keysCompared = hardware != nullptr && hardware->keysAreNames;
    const std::unordered_map<std::string, std::vector<TMemberCondition>> memberConditions =
        MemberConditions(oldClass, newClass);
    std::vector<TCompared> compared;
    std::unordered_set<std::string> seen;
    for (const PCIMClass& cimClass : {oldClass, newClass}) {
      const PCIMClass& other = cimClass == oldClass ? newClass : oldClass;
      for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
        const std::string& name = declaration->GetPropertyName(TCIMContext());
        if (!seen.insert(name).second) continue;
        if ((declaration->IsKey(TCIMContext()) && !keysCompared) ||
            declaration->GetType(TCIMContext()) == TCIMValue::TType::Reference || IsScopeProperty(declaration)) {
          continue;
        }
        const PCIMPropertyDecl counterpart = other->GetPropertyDecl(name, TCIMContext());
        // What one version of the collector does not know is no change of the machine.
        if (!counterpart) continue;
        const NInventory::TPropertySchema* schema = SchemaOf(declaration->GetClassOrigin(TCIMContext()), name);
        const bool isVolatile = HasFlag(declaration, VolatileQualifier) || HasFlag(counterpart, VolatileQualifier) ||
                                (schema != nullptr && schema->IsVolatile());
        const std::string attention = AttentionOf(declaration, counterpart, schema);
        const auto asMember = memberConditions.find(name);
        if (isVolatile && !compareVolatile && attention.empty() && asMember == memberConditions.end()) continue;
        TCompared property;
        property.name = name;
        property.label = LabelOf(declaration);
        property.unit = UnitOf(declaration);
        property.unordered = HasFlag(declaration, UnorderedQualifier) || HasFlag(counterpart, UnorderedQualifier) ||
                             (schema != nullptr && schema->IsUnordered());
        property.type = declaration->GetType(TCIMContext());
        property.attention = attention;
        if (asMember != memberConditions.end()) property.asMember = asMember->second;
        property.onlyWhenItNeedsAPerson = isVolatile && !compareVolatile;
        compared.push_back(std::move(property));
      }
    }
    return compared;
  }

  // The condition that says a value needs a person, of either side's declaration or, for a
  // namespace saved before the declarations carried it, of the schema.
  static std::string AttentionOf(const PCIMPropertyDecl& declaration, const PCIMPropertyDecl& counterpart,
                                 const NInventory::TPropertySchema* schema) {
    for (const PCIMPropertyDecl& side : {declaration, counterpart}) {
      const std::string condition = Text(side->GetQualifier(AttentionQualifier, TCIMContext()));
      if (!condition.empty()) return condition;
    }
    return schema == nullptr ? std::string() : schema->attention;
  }

  // The "members" conditions of the class's properties, by the property of the members that
  // they test.
  static std::unordered_map<std::string, std::vector<TMemberCondition>> MemberConditions(const PCIMClass& oldClass,
                                                                                        const PCIMClass& newClass) {
    std::unordered_map<std::string, std::vector<TMemberCondition>> conditions;
    std::unordered_set<std::string> seen;
    for (const PCIMClass& cimClass : {oldClass, newClass}) {
      const PCIMClass& other = cimClass == oldClass ? newClass : oldClass;
      for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
        const std::string& name = declaration->GetPropertyName(TCIMContext());
        const PCIMPropertyDecl counterpart = other->GetPropertyDecl(name, TCIMContext());
        if (!counterpart || !seen.insert(name).second) continue;
        const std::string text =
            AttentionOf(declaration, counterpart, SchemaOf(declaration->GetClassOrigin(TCIMContext()), name));
        const std::optional<NAttentionCondition::TMembersCondition> condition = NAttentionCondition::ParseMembers(text);
        if (condition) conditions[condition->property].push_back({name, text, *condition});
      }
    }
    return conditions;
  }

  // The condition of the property's "Attention" qualifier that the value, on its side, meets: its
  // own, or one that a group of the instance's side puts on it as a member; empty for none.
  std::string NeedsAPerson(bool old, const std::string& className, const TCompared& property, const TEntry& entry,
                           const TCIMValue& value) const {
    const std::optional<NAttentionCondition::TCondition> condition = NAttentionCondition::Parse(property.attention);
    if (condition && NAttentionCondition::Meets(value, *condition, entry.instance)) return property.attention;
    for (const TMemberCondition& member : property.asMember) {
      if (MembersNeedingAPerson(old, className, member).count(entry.instance.get()) != 0) return member.text;
    }
    return std::string();
  }

  // The instances of one side that a group of their machine names as a member meeting the
  // condition; found once per side, class and condition.
  const std::unordered_set<const NORXNXA20::ICIMInstance*>& MembersNeedingAPerson(
      bool old, const std::string& className, const TMemberCondition& member) const {
    const std::string cacheKey = (old ? "<" : ">") + className + IdentitySeparator + member.group;
    const auto cached = membersNeedingAPerson.find(cacheKey);
    if (cached != membersNeedingAPerson.end()) return cached->second;
    const std::vector<TEntry>& entries = (old ? before : after).Entries(className);
    std::unordered_map<std::string, PCIMInstance> byName;  // machine and key value
    for (const TEntry& entry : entries) {
      for (const NORXNXA20::PCIMProperty& key : entry.instance->GetProperties(TCIMContext())) {
        if (key->GetDeclaration(TCIMContext())->IsKey(TCIMContext())) {
          byName.emplace(entry.machine + IdentitySeparator + Text(key->GetValue(TCIMContext())), entry.instance);
        }
      }
    }
    std::unordered_set<const NORXNXA20::ICIMInstance*> found;
    for (const TEntry& entry : entries) {
      const auto named = [&](const std::string& name) {
        const auto at = byName.find(entry.machine + IdentitySeparator + name);
        return at == byName.end() ? PCIMInstance() : at->second;
      };
      if (!entry.instance->HasProperty(member.group, TCIMContext())) continue;
      const TCIMValue members = entry.instance->GetPropertyValue(member.group, TCIMContext());
      for (const std::string& name : NAttentionCondition::MembersMeeting(members, member.condition, named)) {
        found.insert(named(name).get());
      }
    }
    return membersNeedingAPerson.emplace(cacheKey, std::move(found)).first->second;
  }

  // The declaration's display name; of a namespace whose declarations carry none, the schema's.
  static std::string LabelOf(const PCIMPropertyDecl& declaration) {
    const std::string label = Text(declaration->GetQualifier("DisplayName", TCIMContext()));
    if (!label.empty()) return label;
    const std::string& name = declaration->GetPropertyName(TCIMContext());
    const NInventory::TPropertySchema* schema = SchemaOf(declaration->GetClassOrigin(TCIMContext()), name);
    return schema == nullptr || schema->displayName.empty() ? name : schema->displayName;
  }

  static std::string UnitOf(const PCIMPropertyDecl& declaration) {
    const std::string unit = Text(declaration->GetQualifier("PUnit", TCIMContext()));
    if (!unit.empty()) return unit;
    const NInventory::TPropertySchema* schema =
        SchemaOf(declaration->GetClassOrigin(TCIMContext()), declaration->GetPropertyName(TCIMContext()));
    return schema == nullptr ? std::string() : schema->unit;
  }

  // The instance's values of the named properties that it has, with what shows them.
  static std::vector<TShownValue> ShownValues(const PCIMClass& cimClass, const TEntry& entry,
                                              const std::vector<std::string>& names) {
    std::vector<TShownValue> shown;
    for (const std::string& name : names) {
      const PCIMPropertyDecl declaration = cimClass->GetPropertyDecl(name, TCIMContext());
      if (!declaration || declaration->IsArray(TCIMContext())) continue;
      TCIMValue value = entry.instance->GetPropertyValue(name, TCIMContext());
      if (value.IsNull() || value.IsArray() || value.ToString().empty()) continue;
      shown.push_back({name, LabelOf(declaration), UnitOf(declaration), declaration->GetType(TCIMContext()), std::move(value)});
    }
    return shown;
  }

  void ComparePair(const std::string& className, const std::string& title, const std::vector<TCompared>& properties,
                   const TEntry& oldEntry, const TEntry& newEntry) {
    bool changed = false;
    for (const TCompared& property : properties) {
      TCIMValue oldValue = oldEntry.instance->GetPropertyValue(property.name, TCIMContext());
      TCIMValue newValue = newEntry.instance->GetPropertyValue(property.name, TCIMContext());
      if (SameValue(oldValue, newValue, property.unordered)) continue;
      const std::string oldAttention = NeedsAPerson(true, className, property, oldEntry, oldValue);
      const std::string newAttention = NeedsAPerson(false, className, property, newEntry, newValue);
      std::string attention = oldAttention.empty() ? newAttention : oldAttention;
      if (property.onlyWhenItNeedsAPerson && attention.empty()) continue;
      if (!before.Declares(oldEntry.machine, className, property.name) ||
          !after.Declares(newEntry.machine, className, property.name)) {
        continue;
      }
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
      change.attention = std::move(attention);
      change.cleared = !oldAttention.empty() && newAttention.empty();
      change.counts = !(change.cleared && property.onlyWhenItNeedsAPerson);
      if (property.unordered && oldValue.IsArray() && newValue.IsArray()) {
        change.oldValue = ElementsMissingFrom(oldValue, newValue);
        change.newValue = ElementsMissingFrom(newValue, oldValue);
      } else {
        change.oldValue = std::move(oldValue);
        change.newValue = std::move(newValue);
      }
      for (const TReadWith& readWith : kReadWith) {
        if (className != readWith.className || property.name != readWith.property) continue;
        for (const char* companion : readWith.companions) {
          const TCIMValue value = newEntry.instance->GetPropertyValue(companion, TCIMContext());
          if (!value.IsNull() && !value.IsArray()) change.details.push_back({companion, companion, "", value.GetType(), value});
        }
      }
      result.changes.push_back(std::move(change));
    }
  }

  // What of an instance of the new side needs a person, its members found among the instances
  // of its class and machine there.
  static std::vector<TAddedFinding> FindingsOf(const TSideIndex& side, const PCIMClass& cimClass,
                                               const TEntry& entry) {
    const std::vector<TEntry>& entries = side.Entries(cimClass->GetClassName(TCIMContext()));
    const auto conditionOf = [](const PCIMPropertyDecl& declaration) {
      const std::string& name = declaration->GetPropertyName(TCIMContext());
      return AttentionOf(declaration, declaration, SchemaOf(declaration->GetClassOrigin(TCIMContext()), name));
    };
    const auto shownValueOf = [](const PCIMPropertyDecl& declaration, TCIMValue value) {
      return TShownValue{declaration->GetPropertyName(TCIMContext()), LabelOf(declaration), UnitOf(declaration),
                         declaration->GetType(TCIMContext()), std::move(value)};
    };
    const auto memberNamed = [&](const std::string& name) {
      for (const TEntry& candidate : entries) {
        if (candidate.machine == entry.machine && NAttentionCondition::IsNamed(candidate.instance, name)) {
          return candidate.instance;
        }
      }
      return PCIMInstance();
    };
    return AddedFindings(cimClass, entry.name, entry.instance, conditionOf, shownValueOf, memberNamed);
  }

  void AddInstance(TKind kind, const PCIMClass& cimClass, const std::string& title, const TEntry& entry) {
    const std::string className = cimClass->GetClassName(TCIMContext());
    TSectionCount& count = CountOf(className, title);
    ++(kind == TKind::Added ? count.added : count.removed);
    TInventoryChange change;
    change.kind = kind;
    change.className = className;
    change.classTitle = title;
    change.machine = entry.machine;
    change.instances = {entry.name};
    const THardwareIdentity* hardware = HardwareIdentityOf(className);
    if (hardware != nullptr) change.details = ShownValues(cimClass, entry, hardware->shownWhenAddedOrRemoved);
    // A removed instance's troubles went with it: only what is there now needs a person.
    if (kind == TKind::Added) change.findings = FindingsOf(after, cimClass, entry);
    result.changes.push_back(std::move(change));
  }

  TSideIndex before;
  TSideIndex after;
  bool compareVolatile;
  bool fleet;
  std::unordered_set<std::string> gone;  // machines on one side only
  TComparedByClass ownCompared;
  TComparedByClass& comparedByClass;
  std::unordered_map<std::string, TClassMatch> matches;
  std::size_t matchedCount = 0;  // the pairs matched so far, each pair's token
  TInventoryDiff result;
  std::unordered_map<std::string, std::size_t> countIndex;
  // By side, class and group property: the members whose value needs a person.
  mutable std::unordered_map<std::string, std::unordered_set<const NORXNXA20::ICIMInstance*>>
      membersNeedingAPerson;
};

bool IsFleet(const TInventorySide& oldSide, const TInventorySide& newSide) {
  return oldSide.sources.size() > 1 || newSide.sources.size() > 1 || oldSide.machineOfFleet || newSide.machineOfFleet;
}

}  // namespace

TInventoryDiff CompareInventories(const TInventorySide& oldSide, const TInventorySide& newSide, bool compareVolatile) {
  return TComparison(oldSide, newSide, compareVolatile, IsFleet(oldSide, newSide), nullptr).Run();
}

std::vector<TAddedFinding> MachineFindings(const TInventorySide& side, const std::string& machine) {
  return std::move(TComparison::MachineFindings(NInventorySideIndex::TSideIndex(side, true), {machine})[machine]);
}

struct TPairComparisonMemo::TClasses {
  bool compareVolatile = false;
  TComparedByClass compared;
};

TPairComparisonMemo::TPairComparisonMemo() = default;
TPairComparisonMemo::~TPairComparisonMemo() = default;

TPairComparisonMemo::TClasses& TPairComparisonMemo::For(std::size_t oldGeneration, std::size_t newGeneration,
                                                        bool compareVolatile) {
  if (!classes || oldAt != oldGeneration || newAt != newGeneration || volatileAt != compareVolatile) {
    classes.reset(new TClasses);
    classes->compareVolatile = compareVolatile;
    oldAt = oldGeneration;
    newAt = newGeneration;
    volatileAt = compareVolatile;
  }
  return *classes;
}

TInventoryDiff CompareInventories(const TInventorySide& oldSide, const TInventorySide& newSide,
                                  TPairComparisonMemo::TClasses& memo) {
  return TComparison(oldSide, newSide, memo.compareVolatile, IsFleet(oldSide, newSide), &memo.compared).Run();
}

}  // namespace NCimreport
