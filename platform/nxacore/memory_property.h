// TMemoryProperty: the value of one property of one in-memory instance.
#pragma once

#include <cstddef>
#include <string>

#include "host/cim_objects.h"
#include "memory_property_decl.h"

namespace NORXNXA20 {

class TMemoryInstance;

// Held by its instance, which outlives it and holds its class, which holds the declaration: a
// property keeps neither, so that making and letting go of one counts no references.
class TMemoryProperty final : public ICIMProperty {
 public:
  // declarationIndex: of the declaration in the instance's class.
  TMemoryProperty(const TMemoryInstance& instance, std::size_t declarationIndex, TCIMValue value);

  const std::string& GetName(TCIMContext context) const override;
  TCIMValue GetValue(TCIMContext context) const override;
  TCIMValue::TType GetType(TCIMContext context) const override;
  bool IsArray(TCIMContext context) const override;
  bool IsNull(TCIMContext context) const override;
  const std::string& GetInstancePath(TCIMContext context) const override;
  PCIMPropertyDecl GetDeclaration(TCIMContext context) const override;

  const TCIMValue& Value() const { return value; }
  const TMemoryPropertyDecl& Declaration() const { return *declaration; }
  std::size_t DeclarationIndex() const { return declarationIndex; }

 private:
  const TMemoryInstance* instance;
  const TMemoryPropertyDecl* declaration;
  std::size_t declarationIndex;
  TCIMValue value;
};

}  // namespace NORXNXA20
