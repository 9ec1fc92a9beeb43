// The machines of a merged namespace, each with a view of its own objects.
#include "inventory_report/fleet_machines.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <boost/make_shared.hpp>

#include "inventory_report/machine_view.h"

namespace NReportDriver {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMProperty;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

const char* const SystemClass = "CIM_ComputerSystem";

typedef std::map<std::string, std::vector<PCIMInstance>> TInstancesByClass;

bool IsSystemClass(const PCIMNamespace& cimNamespace, PCIMClass cimClass) {
  // The number of steps is bounded, in case a foreign namespace names a class its own ancestor.
  for (int depth = 0; cimClass && depth < 64; ++depth) {
    if (cimClass->GetClassName(TCIMContext()) == SystemClass) return true;
    const std::string& super = cimClass->GetSuperClassName(TCIMContext());
    if (super.empty()) return false;
    cimClass = cimNamespace->GetClass(super, TCIMContext());
  }
  return false;
}

// The text of a value that names a machine; empty when it names none.
std::string NameText(const TCIMValue& value) {
  return value.IsNull() || value.IsArray() ? std::string() : value.ToString();
}

// The path of the association's first end; empty when it has none.
std::string FirstEnd(const PCIMInstance& association) {
  for (const PCIMProperty& property : association->GetProperties(TCIMContext())) {
    if (property->GetType(TCIMContext()) == TCIMValue::TType::Reference) {
      return NameText(property->GetValue(TCIMContext()));
    }
  }
  return std::string();
}

// The machine an instance that is no association is of; empty when it names none.
std::string MachineOf(const PCIMInstance& instance, bool isSystem) {
  static const std::string systemName = "SystemName";
  static const std::string name = "Name";
  std::string machine = NameText(instance->GetPropertyValue(systemName, TCIMContext()));
  if (machine.empty() && isSystem) machine = NameText(instance->GetPropertyValue(name, TCIMContext()));
  return machine;
}

}  // namespace

namespace {

// The instances of each machine of the namespace, by machine and class.
std::map<std::string, TInstancesByClass> GroupByMachine(const PCIMNamespace& cimNamespace) {
  std::map<std::string, TInstancesByClass> machines;
  // Views of the paths, which the namespace's instances hold while the grouping runs, to the
  // machines' entries, which stay where they are in the map.
  std::unordered_map<std::string_view, TInstancesByClass*> machineOfPath;
  std::vector<std::string> associationClasses;
  for (const std::string& className : cimNamespace->GetClassNames(TCIMContext())) {
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    if (cimClass->IsAssociation(TCIMContext())) {
      associationClasses.push_back(className);
      continue;
    }
    const bool isSystem = IsSystemClass(cimNamespace, cimClass);
    const std::vector<PCIMInstance> instances = cimNamespace->GetInstances(className, TCIMContext());
    // A class's instances come machine after machine: the entry of the one before is looked up once.
    const std::string* lastMachine = nullptr;
    std::vector<PCIMInstance>* lastList = nullptr;
    TInstancesByClass* lastEntry = nullptr;
    for (const PCIMInstance& instance : instances) {
      const std::string machine = MachineOf(instance, isSystem);
      if (machine.empty()) continue;
      if (lastMachine == nullptr || *lastMachine != machine) {
        const auto entry = machines.try_emplace(machine).first;
        lastMachine = &entry->first;
        lastEntry = &entry->second;
        lastList = &entry->second[className];
      }
      lastList->push_back(instance);
      machineOfPath.emplace(instance->GetObjectPath(TCIMContext()), lastEntry);
    }
  }
  for (const std::string& className : associationClasses) {
    for (const PCIMInstance& association : cimNamespace->GetInstances(className, TCIMContext())) {
      const auto machine = machineOfPath.find(FirstEnd(association));
      if (machine != machineOfPath.end()) (*machine->second)[className].push_back(association);
    }
  }
  return machines;
}

}  // namespace

std::vector<TFleetMachine> FindFleetMachines(const PCIMNamespace& cimNamespace) {
  const std::map<std::string, TInstancesByClass> machines = GroupByMachine(cimNamespace);
  if (machines.size() < 2) return {};
  std::vector<TFleetMachine> fleet;
  // One wrapper of each class for every machine: a fleet of thousands holds each class once.
  const std::shared_ptr<TMachineView::TClasses> classes = TMachineView::SharedClasses();
  for (const auto& [name, instances] : machines) {
    fleet.push_back({name, boost::make_shared<TMachineView>(cimNamespace, instances, classes)});
  }
  return fleet;
}

std::vector<std::string> FleetMachineNames(const PCIMNamespace& cimNamespace) {
  // An association is of the machine of its first end, so it names none that GroupByMachine
  // would not find without it: the names alone need no grouping, no paths and no associations.
  std::set<std::string> names;
  for (const std::string& className : cimNamespace->GetClassNames(TCIMContext())) {
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    if (cimClass->IsAssociation(TCIMContext())) continue;
    const bool isSystem = IsSystemClass(cimNamespace, cimClass);
    for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
      std::string machine = MachineOf(instance, isSystem);
      if (!machine.empty()) names.insert(std::move(machine));
    }
  }
  return std::vector<std::string>(names.begin(), names.end());
}

PCIMNamespace FindMachineView(const PCIMNamespace& cimNamespace, const std::string& machine,
                              std::shared_ptr<TMachineView::TClasses> classes) {
  const std::map<std::string, TInstancesByClass> machines = GroupByMachine(cimNamespace);
  const auto found = machines.find(machine);
  return boost::make_shared<TMachineView>(cimNamespace, found == machines.end() ? TInstancesByClass() : found->second,
                                          std::move(classes));
}

}  // namespace NReportDriver
