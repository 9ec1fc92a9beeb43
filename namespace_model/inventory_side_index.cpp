// The instances of one side of a comparison, class by class.
#include "namespace_model/inventory_side_index.h"

#include <utility>

#include "collector/inventory_omission.h"
#include "namespace_model/hardware_identity.h"
#include "inventory_report/fleet_record_names.h"

namespace NCimreport {
namespace NInventorySideIndex {

namespace {

using NORXNXA20::PCIMProperty;

// Names a keyless instance by the first of these it has.
const char* const NamingProperties[] = {"Name", "ElementName", "DeviceID", "Tag"};

// How many properties the class declares, but those the merge adds.
std::size_t DeclaredCount(const PCIMClass& cimClass) {
  // A class's merged count leaves out the scope properties, because DeclaresLess holds it against
  // a source's raw count.
  std::size_t count = 0;
  for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
    if (!IsScopeProperty(declaration)) ++count;
  }
  return count;
}

// Climbs the superclass chain by name, looking each parent up in the namespace. The walk answers
// false when a class has no superclass, when a parent is not found, or after 64 steps.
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

}  // namespace

TSideIndex::TSideIndex(const TInventorySide& side, bool fleet) : cimNamespace(side.merged) {
  if (side.sources.size() > 1 || side.machineOfFleet) {
    // The names run parallel to the sources, so index i names the machine of source i. Only
    // sources whose declarations differ from the merged ones are kept; Declares takes a machine
    // absent from sourceOf as declaring everything.
    const std::vector<std::string> names = MergedMachineNames(side.sources);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (DeclaresLess(side.sources[i].cimNamespace)) sourceOf.emplace(names[i], side.sources[i].cimNamespace);
    }
  }
  // One machine of a fleet is its fleet's part: its objects carry their machine.
  defaultMachine = fleet && side.sources.size() == 1 && !side.machineOfFleet ? MachineNameOf(side.sources.front())
                                                                              : std::string();
  classNames = cimNamespace->GetClassNames(TCIMContext());
  std::vector<std::string> associations;
  // Associations wait for a second pass because their ends are looked up in places, which AddClass
  // fills. Indexed earlier, a link would find its ends unknown and take raw paths for its name.
  for (const std::string& className : classNames) {
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    if (cimClass->IsAssociation(TCIMContext())) {
      associations.push_back(className);
    } else {
      AddClass(className, cimClass, fleet);
    }
  }
  for (const std::string& className : associations) AddAssociations(className);
  for (const TEntry& entry : Entries(NFleetRecords::FailureClass)) {
    uncollected[entry.machine] = Text(entry.instance->GetPropertyValue(NFleetRecords::FailureReason, TCIMContext()));
  }
  // Runs after both passes: it reads the links from the association's entries and resolves their
  // two ends through places.
  for (const std::string& className : classNames) AddContainers(className);
  for (const TEntry& entry : Entries(OmissionClass)) {
    // What the machine has none of is no data withheld: its coming or going is a change.
    const std::string reason = Text(entry.instance->GetPropertyValue("Reason", TCIMContext()));
    if (reason == NInventory::kSourcesAbsent || reason == NInventory::kSourcesListNone) continue;
    // The key has the same three parts, in the same order, as the one Omits builds. A null
    // PropertyName becomes an empty last part, which is how Omits asks about the whole class.
    omissions.insert(entry.machine + IdentitySeparator +
                     Text(entry.instance->GetPropertyValue("ClassName", TCIMContext())) + IdentitySeparator +
                     Text(entry.instance->GetPropertyValue("PropertyName", TCIMContext())));
  }
}

// Compares numbers of declarations, not their names, and stops at the first class that differs: 12
// in the merged class against 10 in the source answers true.
bool TSideIndex::DeclaresLess(const PCIMNamespace& source) {
  for (const std::string& className : source->GetClassNames(TCIMContext())) {
    // The merged count is worked out once per class and reused for the sources that follow.
    auto merged = mergedCounts.find(className);
    if (merged == mergedCounts.end()) {
      const PCIMClass mergedClass = cimNamespace->GetClass(className, TCIMContext());
      merged = mergedCounts.emplace(className, mergedClass ? DeclaredCount(mergedClass) : 0).first;
    }
    // A file's own classes carry none of the properties the merge adds.
    if (merged->second != source->GetClass(className, TCIMContext())->GetPropertyDecls(TCIMContext()).size()) return true;
  }
  return false;
}

// Answers true without a lookup unless the machine's source was kept in sourceOf. Otherwise the
// class's property names are read once and cached, so this const method writes to
// declaredBySource, and concurrent calls on one index would need a lock.
bool TSideIndex::Declares(const std::string& machine, const std::string& className, const std::string& property) const {
  if (sourceOf.empty()) return true;
  const auto source = sourceOf.find(machine);
  if (source == sourceOf.end()) return true;
  const std::string key = machine + IdentitySeparator + className;
  auto declared = declaredBySource.find(key);
  if (declared == declaredBySource.end()) {
    std::unordered_set<std::string> names;
    const PCIMClass cimClass = source->second->GetClass(className, TCIMContext());
    // A class the source lacks leaves the set empty, so each property of it counts as undeclared.
    if (cimClass) {
      for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
        names.insert(declaration->GetPropertyName(TCIMContext()));
      }
    }
    declared = declaredBySource.emplace(key, std::move(names)).first;
  }
  return declared->second.count(property) != 0;
}

void TSideIndex::AddClass(const std::string& className, const PCIMClass& cimClass, bool fleet) {
  const bool isSystem = IsSystemClass(cimNamespace, cimClass);
  std::vector<std::string> keys;
  bool hasKeys = false;
  for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
    if (!declaration->IsKey(TCIMContext()) || IsScopeProperty(declaration)) continue;
    // Set before the system's Name is dropped, so a fleet's system class still counts as keyed
    // with no keys left; its identity and name are then the machine alone.
    hasKeys = true;
    const std::string& name = declaration->GetPropertyName(TCIMContext());
    // In a fleet the system's name is its machine's.
    if (!(fleet && isSystem && name == "Name")) keys.push_back(name);
  }
  if (hasKeys) keyed.insert(className);
  const THardwareIdentity* hardware = HardwareIdentityOf(className);
  std::vector<TEntry>& list = entries[className];
  for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
    TEntry entry;
    entry.instance = instance;
    entry.path = instance->GetObjectPath(TCIMContext());
    // The order matters: the instance's own SystemName wins, then a fleet system's Name, then the
    // side's default machine. The result may still be empty, and is then not recorded among the
    // machines.
    entry.machine = Text(instance->GetPropertyValue(NMachineScope::SystemName, TCIMContext()));
    if (entry.machine.empty() && fleet && isSystem) entry.machine = Text(instance->GetPropertyValue("Name", TCIMContext()));
    if (entry.machine.empty()) entry.machine = defaultMachine;
    if (hasKeys) {
      entry.identity = entry.machine;
      for (const std::string& key : keys) {
        const std::string value = Text(instance->GetPropertyValue(key, TCIMContext()));
        // An empty value still adds its separator, so the key values "a", "" and "", "a" give
        // different identities. The name skips empty values: "a" and "b" read "a, b".
        entry.identity += IdentitySeparator + value;
        if (!value.empty()) entry.name += (entry.name.empty() ? "" : ", ") + value;
      }
      if (keys.empty()) entry.name = entry.machine;
      const std::string named = hardware == nullptr || hardware->nameProperty.empty()
                                    ? std::string()
                                    : Text(instance->GetPropertyValue(hardware->nameProperty, TCIMContext()));
      // Replaces only what the reader sees; the identity keeps the key values.
      if (!named.empty()) entry.name = named;
    } else {
      // The identity stays empty here, so such an instance can be matched only by its values.
      for (const char* naming : NamingProperties) {
        entry.name = Text(instance->GetPropertyValue(naming, TCIMContext()));
        if (!entry.name.empty()) break;
      }
    }
    if (!entry.machine.empty()) machines.insert(entry.machine);
    // Growing the list can move its entries, so their addresses are taken only in the loop below,
    // once the list is complete.
    list.push_back(std::move(entry));
  }
  // The list holds the class's entries where they stay.
  for (const TEntry& entry : list) places.emplace(entry.path, TPlace{entry.machine, entry.identity, entry.name, &entry});
}

// Gives each link its ends and endEntries, parallel by index, and leaves its identity empty, since
// that depends on how the ends are matched later. Ends named "sda" and "sda1" make the name "sda →
// sda1", in property order, and the first end gives the machine.
void TSideIndex::AddAssociations(const std::string& className) {
  keyed.insert(className);
  std::vector<TEntry>& list = entries[className];
  for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
    TEntry entry;
    entry.instance = instance;
    entry.path = instance->GetObjectPath(TCIMContext());
    bool first = true;
    for (const PCIMProperty& property : instance->GetProperties(TCIMContext())) {
      if (property->GetType(TCIMContext()) != TCIMValue::TType::Reference) continue;
      const std::string path = Text(property->GetValue(TCIMContext()));
      const auto place = places.find(path);
      // An end that no indexed instance has keeps its path as its name and a null entry. Links are
      // not added to places themselves, so a link that refers to another link ends up here too.
      const TPlace end = place == places.end() ? TPlace{defaultMachine, path, path, nullptr} : place->second;
      if (first) entry.machine = end.machine;
      entry.ends.push_back(path);
      entry.endEntries.push_back(end.entry);
      entry.name += (first ? "" : " \u2192 ") + end.name;
      first = false;
    }
    list.push_back(std::move(entry));
  }
}

void TSideIndex::AddContainers(const std::string& className) {
  const THardwareIdentity* hardware = HardwareIdentityOf(className);
  if (hardware == nullptr || hardware->containerAssociation.empty()) return;
  for (const TEntry& link : Entries(hardware->containerAssociation)) {
    const auto part = places.find(Text(link.instance->GetPropertyValue(hardware->partRole, TCIMContext())));
    const auto container = places.find(Text(link.instance->GetPropertyValue(hardware->containerRole, TCIMContext())));
    if (part == places.end() || container == places.end()) continue;
    // A part of two containers (a file system on two devices) is known by neither.
    const auto [at, inserted] = containers.emplace(part->second.entry, container->second.entry);
    // The null stays in the map instead of being erased, so a later link cannot claim the part
    // again: links to A, B and A leave null. The same container named twice changes nothing.
    if (!inserted && at->second != container->second.entry) at->second = nullptr;
  }
}

}  // namespace NInventorySideIndex
}  // namespace NCimreport
