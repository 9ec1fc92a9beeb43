// The comparison of two inventories: which instances were added, removed and changed, and how.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "namespace_model/namespace_merge.h"
#include "host/cim_value.h"

namespace NCimreport {

// One inventory of a comparison: a machine's namespace, or a fleet's.
struct TInventorySide {
  std::vector<TNamespaceSource> sources;
  NORXNXA20::PCIMNamespace merged;  // MergeNamespaces of the sources
  // True for one machine of a fleet, its one source merged under the fleet's classes
  // (TMergePlan::Merge): compared as the fleet's part, not as a machine alone.
  bool machineOfFleet = false;
};

// A value of an instance with what the report needs to show it.
struct TShownValue {
  std::string property;
  std::string label;
  std::string unit;
  NORXNXA20::TCIMValue::TType type = NORXNXA20::TCIMValue::TType::String;
  NORXNXA20::TCIMValue value;
};

// A condition that holds for an instance added, told as the inventory report's Attention table
// tells it: the property, its condition, and the values its words are made of.
struct TAddedFinding {
  // Of a machine that joined: the instance's class and section; else empty, the change's.
  std::string className;
  std::string classTitle;
  std::string instance;  // the instance's key values
  std::string condition;  // its "Attention" qualifier
  // The property's value; of a "members" condition, the members it holds for.
  TShownValue value;
  std::vector<TShownValue> readWith;  // its limit, a sensor's power of ten and unit
};

struct TInventoryChange {
  enum class TKind {
    Added,
    Removed,
    Changed,
    SectionAdded,
    SectionRemoved,
    MachineAdded,
    MachineRemoved,
    MachineNotCollected
  };
  TKind kind = TKind::Changed;
  std::string className;  // empty for a machine added or removed
  std::string classTitle;  // the class's "DisplayName", else its name
  std::string machine;     // empty when one machine is compared with one
  // The instances concerned, each named by its key values ("sda", "/dev/sda1, /boot"): one, or
  // every instance of the machine for a section added or removed; for a machine not collected,
  // why, on the side that could not ("new: unreachable: ...").
  std::vector<std::string> instances;
  // Changed: the property, its display name, its "PUnit", and its values on the two sides; of a
  // set (an array whose order means nothing) only the elements that left and that came.
  std::string property;
  std::string propertyLabel;
  std::string unit;
  NORXNXA20::TCIMValue::TType type = NORXNXA20::TCIMValue::TType::String;
  NORXNXA20::TCIMValue oldValue;
  NORXNXA20::TCIMValue newValue;
  // Changed: the condition of the "Attention" qualifier that the value meets on a side, the
  // property's own or a group's that names the instance as a member ("members LinkState != up");
  // empty for none. Such a change says whether something works and is told first.
  std::string attention;
  // Changed, with a condition: it held on the old side only, what needed a person does no more.
  bool cleared = false;
  // False for a change that alone is no difference: a measurement compared for its condition
  // only, back within its limit (a resync finished).
  bool counts = true;
  // Added, section added: what of the instances added needs a person.
  std::vector<TAddedFinding> findings;
  // Added or removed: the values that tell the instance (model, serial number, size, address).
  // Changed: the instance's values that the changed one is read with (a sensor's unit).
  std::vector<TShownValue> details;
};

// Per section: instances added, removed, and changed (one or more properties).
struct TSectionCount {
  std::string className;  // empty for the machines of a fleet
  std::string classTitle;
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t changed = 0;
};

struct TInventoryDiff {
  std::vector<TSectionCount> sections;    // the sections with changes, in the order of the changes
  std::vector<TInventoryChange> changes;  // per section; within it in the order of the inventories
  bool HasChanges() const {
    for (const TInventoryChange& change : changes) {
      if (change.counts) return true;
    }
    return false;
  }
};

// Compares the two inventories. Instances match by class, machine and what identifies the
// hardware (cli/hardware_identity.h), else key values, never by their place in a file; an
// instance known by its identity whose kernel name changed shows that name as changed.
// Instances of a class without keys match by their values, and a lone pair of them by being alone. Keys, the properties the merge adds and, unless compareVolatile, the properties
// whose values change by themselves ("Volatile") are not compared; a volatile property whose
// values say whether something works ("Attention") is compared where its condition holds on a
// side, as is a member's value that a group's "members" condition tests (a bond's port's link). A class that one side has
// and the other has not is added or removed whole; in a fleet, so is a machine. Takes time linear
// in the size of the two inventories.
TInventoryDiff CompareInventories(const TInventorySide& oldSide, const TInventorySide& newSide, bool compareVolatile);

// What of the side's machine needs a person, as the comparison tells it of a machine that joined
// a fleet: a finding per condition that holds, each with its class and section.
std::vector<TAddedFinding> MachineFindings(const TInventorySide& side, const std::string& machine);

// What the comparison finds alike in every pair of machines merged under the same classes of
// their two fleets: the properties it compares of each class, read from the declarations.
class TPairComparisonMemo {
 public:
  struct TClasses;

  TPairComparisonMemo();
  ~TPairComparisonMemo();
  TPairComparisonMemo(const TPairComparisonMemo&) = delete;
  TPairComparisonMemo& operator=(const TPairComparisonMemo&) = delete;

  // The memo of the classes that the two fleets' merge plans had at these generations
  // (TMergePlan::Generation), compared with or without the volatile values; begun anew when
  // any of them is another than last time.
  TClasses& For(std::size_t oldGeneration, std::size_t newGeneration, bool compareVolatile);

 private:
  std::unique_ptr<TClasses> classes;
  std::size_t oldAt = 0;
  std::size_t newAt = 0;
  bool volatileAt = false;
};

// CompareInventories of two machines merged alone under their fleets' classes (TInventorySide's
// machineOfFleet), the classes those of the memo's generations, volatile values compared as
// the memo says.
TInventoryDiff CompareInventories(const TInventorySide& oldSide, const TInventorySide& newSide,
                                  TPairComparisonMemo::TClasses& memo);

}  // namespace NCimreport
