// Instances of CIM_InventoryOmission.
#include "collector/inventory_omission.h"

#include <stdexcept>

#include "collector/class_schema.h"
#include "collector/property_values.h"

namespace NInventory {

void AddRootOmission(NORXNXA20::TNamespaceBuilder& builder, const std::string& className,
                     const std::string& propertyName) {
  DefineSchemaClass(builder, "CIM_InventoryOmission");
  TPropertyValues values;
  AddText(values, "ClassName", className);
  AddText(values, "PropertyName", propertyName);
  AddText(values, "Reason", std::string("root"));
  try {
    builder.AddInstance("CIM_InventoryOmission", values);
  } catch (const std::invalid_argument&) {
    // Already recorded.
  }
}

}  // namespace NInventory
