// Instances of CIM_InventoryOmission.
#include "collector/inventory_omission.h"

#include <stdexcept>

#include "collector/class_schema.h"
#include "collector/property_values.h"

namespace NInventory {

namespace {

// Records omissions as CIM_InventoryOmission instances. AddRootOmission and AddAbsence each fill
// in the values, and both pass them here, where the class is defined before the instance is added.
// An instance the builder rejects with invalid_argument is dropped, so callers may report the same
// omission repeatedly.
void AddOmission(NORXNXA20::TNamespaceBuilder& builder, TPropertyValues values) {
  DefineSchemaClass(builder, "CIM_InventoryOmission");
  try {
    builder.AddInstance("CIM_InventoryOmission", values);
  } catch (const std::invalid_argument&) {
    // Already recorded.
  }
}

}  // namespace

void AddRootOmission(NORXNXA20::TNamespaceBuilder& builder, const std::string& className,
                     const std::string& propertyName) {
  TPropertyValues values;
  AddText(values, "ClassName", className);
  AddText(values, "PropertyName", propertyName);
  AddText(values, "Reason", std::string(kOmittedForRoot));
  AddOmission(builder, std::move(values));
}

void AddAbsence(NORXNXA20::TNamespaceBuilder& builder, const std::string& className, TAbsence absence,
                const std::vector<std::string>& sources) {
  TPropertyValues values;
  AddText(values, "ClassName", className);
  // The empty property name marks the whole class as absent, as in a root omission without a
  // property.
  AddText(values, "PropertyName", std::string());
  // Any value other than Absent gets the "none" reason, so a new TAbsence value needs its own case
  // here.
  AddText(values, "Reason", std::string(absence == TAbsence::Absent ? kSourcesAbsent : kSourcesListNone));
  AddTextArray(values, "Sources", sources);
  AddOmission(builder, std::move(values));
}

}  // namespace NInventory
