// The instances of one side of a comparison, class by class, each with its machine, its
// identity and its name, and what the side says of its machines (omissions, machines not
// collected, which file each came from).
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_merge.h"

namespace NCimreport {
namespace NInventorySideIndex {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// What a run could not read for lack of privileges, as the collector tells it.
inline const char* const OmissionClass = "CIM_InventoryOmission";
// Between the parts of an identity; no key value of an inventory holds it.
inline const char IdentitySeparator = '\x1f';

inline std::string Text(const TCIMValue& value) { return value.IsNull() ? std::string() : value.ToString(); }

inline bool HasFlag(const PCIMPropertyDecl& declaration, const char* qualifier) {
  if (!declaration) return false;
  const TCIMValue value = declaration->GetQualifier(qualifier, TCIMContext());
  return !value.IsArray() && value.GetType() == TCIMValue::TType::Boolean && value.GetBoolean();
}

// The properties that say which machine an object is of: the machine is its identity already.
inline bool IsScopeProperty(const PCIMPropertyDecl& declaration) {
  const std::string& name = declaration->GetPropertyName(TCIMContext());
  return HasFlag(declaration, NMachineScope::AddedQualifier) || name == NMachineScope::SystemName ||
         name == NMachineScope::SystemCreationClassName || name == NMachineScope::CreationClassName;
}

// One instance of one side, with what matches it to its counterpart.
struct TEntry {
  PCIMInstance instance;
  std::string path;
  std::string machine;
  std::string identity;  // machine and key values; empty for a class without keys
  std::string name;      // the key values as a reader names the instance
  std::vector<std::string> ends;  // of an association: the paths of its two ends
  std::vector<const TEntry*> endEntries;  // and the instances they name, null for a path unknown
  // Set once the comparison matched the instance: the same number on its counterpart.
  mutable std::size_t token = 0;
};

// The instances of one side, class by class, each with its machine and its identity.
class TSideIndex {
 public:
  TSideIndex(const TInventorySide& side, bool fleet);

  const std::vector<std::string>& ClassNames() const { return classNames; }
  PCIMClass Class(const std::string& className) const { return cimNamespace->GetClass(className, TCIMContext()); }
  const std::vector<TEntry>& Entries(const std::string& className) const {
    static const std::vector<TEntry> none;
    const auto found = entries.find(className);
    return found == entries.end() ? none : found->second;
  }
  bool IsKeyed(const std::string& className) const { return keyed.count(className) != 0; }
  // The instance that the instance is part of, as the class's identity names it (a
  // partition's disk); null when there is none.
  const TEntry* ContainerOf(const TEntry& entry) const {
    const auto found = containers.find(&entry);
    return found == containers.end() ? nullptr : found->second;
  }
  const std::unordered_set<std::string>& Machines() const { return machines; }
  // False when the machine's own file does not declare the property of the class: a namespace
  // of another version, merged with ones that do.
  bool Declares(const std::string& machine, const std::string& className, const std::string& property) const;
  // The machines that could not be collected, with why.
  const std::map<std::string, std::string>& Uncollected() const { return uncollected; }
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
    const TEntry* entry;
  };

  // True when a class of the source declares fewer properties than the merged class.
  bool DeclaresLess(const PCIMNamespace& source);
  void AddClass(const std::string& className, const PCIMClass& cimClass, bool fleet);

  // An association is its two ends.
  void AddAssociations(const std::string& className);

  // Which instance each part of a class known by its container is part of.
  void AddContainers(const std::string& className);

  PCIMNamespace cimNamespace;
  std::string defaultMachine;
  std::vector<std::string> classNames;
  std::unordered_map<std::string, std::vector<TEntry>> entries;
  std::unordered_set<std::string> keyed;
  std::unordered_map<std::string, TPlace> places;
  std::unordered_map<const TEntry*, const TEntry*> containers;
  std::unordered_set<std::string> machines;
  std::unordered_set<std::string> omissions;
  std::map<std::string, std::string> uncollected;
  // By machine, in a fleet: the files whose classes declare less than the merged ones.
  std::unordered_map<std::string, PCIMNamespace> sourceOf;
  std::unordered_map<std::string, std::size_t> mergedCounts;  // the merged classes' own declarations, by class
  mutable std::unordered_map<std::string, std::unordered_set<std::string>> declaredBySource;
};

}  // namespace NInventorySideIndex
}  // namespace NCimreport
