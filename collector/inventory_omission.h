// What a run could not read, or found its machine has none of, recorded in the namespace.
#pragma once

#include <string>
#include <vector>

#include "platform/nxacore/cim_model.h"

namespace NInventory {

// The reasons of a CIM_InventoryOmission. Only "root" marks data the machine has but this run
// could not read; the other two say the machine has none of it, as its sources tell.
inline const char* const kOmittedForRoot = "root";
inline const char* const kSourcesAbsent = "absent";  // every source of the class is absent
inline const char* const kSourcesListNone = "none";  // each source is absent or lists none

// Adds one CIM_InventoryOmission: the class (and the property, empty for the whole class) that
// needs root to be read. Recording the same omission twice adds it once.
void AddRootOmission(NORXNXA20::TNamespaceBuilder& builder, const std::string& className,
                     const std::string& propertyName = std::string());

// How the sources of a class the machine has none of stand.
enum class TAbsence {
  Absent,     // none of them exists
  ListsNone,  // each is absent or lists nothing of the class
};

// Adds one CIM_InventoryOmission of the whole class with the reason the absence gives and its
// Sources, each as the machine names it ("/sys/class/hwmon"), so that a report can say why the
// class has no instances. Only for what the sources themselves show, never a guess.
void AddAbsence(NORXNXA20::TNamespaceBuilder& builder, const std::string& className, TAbsence absence,
                const std::vector<std::string>& sources);

}  // namespace NInventory
