// What a run could not read for lack of privileges, recorded in the namespace.
#pragma once

#include <string>

#include "platform/nxacore/cim_model.h"

namespace NInventory {

// Adds one CIM_InventoryOmission: the class (and the property, empty for the whole class) that
// needs root to be read. Recording the same omission twice adds it once.
void AddRootOmission(NORXNXA20::TNamespaceBuilder& builder, const std::string& className,
                     const std::string& propertyName = std::string());

}  // namespace NInventory
