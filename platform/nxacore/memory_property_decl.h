// TMemoryPropertyDecl: the in-memory declaration of one property of a class.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"

namespace NORXNXA20 {

class TMemoryPropertyDecl final : public ICIMPropertyDecl {
 public:
  TMemoryPropertyDecl(std::string name, TCIMValue::TType type, bool isArray, bool isKey,
                      std::string classOrigin, std::string referenceClass);

  TCIMValue::TType GetType(TCIMContext context) const override;
  bool IsArray(TCIMContext context) const override;
  bool IsKey(TCIMContext context) const override;
  bool HasQualifier(const std::string& qualifierName, TCIMContext context) const override;
  TCIMValue GetQualifier(const std::string& qualifierName, TCIMContext context) const override;
  std::vector<std::string> GetQualifierNames(TCIMContext context) const override;
  TCIMValue GetDefaultValue(TCIMContext context) const override;
  const std::string& GetClassOrigin(TCIMContext context) const override;
  const std::string& GetReferenceClass(TCIMContext context) const override;
  const std::string& GetPropertyName(TCIMContext context) const override;

  // Context-free views for the model itself.
  const std::string& Name() const { return name; }
  TCIMValue::TType Type() const { return type; }
  bool Array() const { return isArray; }
  bool Key() const { return isKey; }
  const std::string& ReferenceClass() const { return referenceClass; }

  // Sets or replaces a qualifier; only the builder calls it, before the namespace is handed out.
  void SetQualifier(const std::string& qualifierName, TCIMValue value);

 private:
  const TCIMValue* FindQualifier(const std::string& qualifierName) const;

  std::string name;
  TCIMValue::TType type;
  bool isArray;
  bool isKey;
  std::string classOrigin;
  std::string referenceClass;
  // A declaration has a handful of qualifiers; a list keeps their order at no cost.
  std::vector<std::pair<std::string, TCIMValue>> qualifiers;
};

}  // namespace NORXNXA20
