// TMemoryProperty: the value of one property of one in-memory instance.
#include "memory_property.h"

#include <utility>

namespace NORXNXA20 {

TMemoryProperty::TMemoryProperty(boost::shared_ptr<TMemoryPropertyDecl> decl, TCIMValue propertyValue,
                                 std::shared_ptr<const std::string> path)
    : declaration(std::move(decl)), value(std::move(propertyValue)), instancePath(std::move(path)) {}

const std::string& TMemoryProperty::GetName(TCIMContext) const { return declaration->Name(); }
TCIMValue TMemoryProperty::GetValue(TCIMContext) const { return value; }
TCIMValue::TType TMemoryProperty::GetType(TCIMContext) const { return declaration->Type(); }
bool TMemoryProperty::IsArray(TCIMContext) const { return declaration->Array(); }
bool TMemoryProperty::IsNull(TCIMContext) const { return value.IsNull(); }
const std::string& TMemoryProperty::GetInstancePath(TCIMContext) const { return *instancePath; }
PCIMPropertyDecl TMemoryProperty::GetDeclaration(TCIMContext) const { return declaration; }

}  // namespace NORXNXA20
