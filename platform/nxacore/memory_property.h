// TMemoryProperty: the value of one property of one in-memory instance.
#pragma once

#include <memory>
#include <string>

#include "host/cim_objects.h"
#include "memory_property_decl.h"

namespace NORXNXA20 {

class TMemoryProperty final : public ICIMProperty {
 public:
  // The instance's path is shared by all its properties rather than copied into each.
  TMemoryProperty(boost::shared_ptr<TMemoryPropertyDecl> declaration, TCIMValue value,
                  std::shared_ptr<const std::string> instancePath);

  const std::string& GetName(TCIMContext context) const override;
  TCIMValue GetValue(TCIMContext context) const override;
  TCIMValue::TType GetType(TCIMContext context) const override;
  bool IsArray(TCIMContext context) const override;
  bool IsNull(TCIMContext context) const override;
  const std::string& GetInstancePath(TCIMContext context) const override;
  PCIMPropertyDecl GetDeclaration(TCIMContext context) const override;

  const TCIMValue& Value() const { return value; }
  const TMemoryPropertyDecl& Declaration() const { return *declaration; }

 private:
  boost::shared_ptr<TMemoryPropertyDecl> declaration;
  TCIMValue value;
  std::shared_ptr<const std::string> instancePath;
};

}  // namespace NORXNXA20
