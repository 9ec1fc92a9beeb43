// TMemoryProperty: the value of one property of one in-memory instance.
#include "memory_property.h"

#include <utility>

#include "memory_instance.h"

namespace NORXNXA20 {

// Answers queries about one property by taking its name, type and array flag from the class's
// declaration and the value from itself. The constructor looks the declaration up once, so the
// index must be valid in the owner's class.
TMemoryProperty::TMemoryProperty(const TMemoryInstance& owner, std::size_t index, TCIMValue propertyValue)
    : instance(&owner),
      declaration(owner.Class().DeclarationAt(index).get()),
      declarationIndex(index),
      value(std::move(propertyValue)) {}

const std::string& TMemoryProperty::GetName(TCIMContext) const { return declaration->Name(); }
TCIMValue TMemoryProperty::GetValue(TCIMContext) const { return value; }
TCIMValue::TType TMemoryProperty::GetType(TCIMContext) const { return declaration->Type(); }
bool TMemoryProperty::IsArray(TCIMContext) const { return declaration->Array(); }
bool TMemoryProperty::IsNull(TCIMContext) const { return value.IsNull(); }
const std::string& TMemoryProperty::GetInstancePath(TCIMContext) const { return instance->Path(); }
// Goes back to the class by index, because the raw declaration pointer cannot yield a counted one.
PCIMPropertyDecl TMemoryProperty::GetDeclaration(TCIMContext) const {
  return instance->Class().DeclarationAt(declarationIndex);
}

}  // namespace NORXNXA20
