// TMemoryPropertyDecl: the in-memory declaration of one property of a class.
#include "memory_property_decl.h"

namespace NORXNXA20 {

// Describes one property: its type, its array and key flags, where it was declared and, for a
// reference, the class it points to. These are fixed at construction; the qualifiers alone change
// later, through SetQualifier, and the qualifier lookups go through FindQualifier.
TMemoryPropertyDecl::TMemoryPropertyDecl(std::string propertyName, TCIMValue::TType propertyType,
                                         bool array, bool key, std::string origin,
                                         std::string referencedClass)
    : name(std::move(propertyName)),
      type(propertyType),
      isArray(array),
      isKey(key),
      classOrigin(std::move(origin)),
      referenceClass(std::move(referencedClass)) {}

TCIMValue::TType TMemoryPropertyDecl::GetType(TCIMContext) const { return type; }
bool TMemoryPropertyDecl::IsArray(TCIMContext) const { return isArray; }
bool TMemoryPropertyDecl::IsKey(TCIMContext) const { return isKey; }

bool TMemoryPropertyDecl::HasQualifier(const std::string& qualifierName, TCIMContext) const {
  return FindQualifier(qualifierName) != nullptr;
}

// A missing qualifier gives a default-constructed value; HasQualifier tells it apart from one that
// was set to such a value.
TCIMValue TMemoryPropertyDecl::GetQualifier(const std::string& qualifierName, TCIMContext) const {
  const TCIMValue* found = FindQualifier(qualifierName);
  return found != nullptr ? *found : TCIMValue();
}

std::vector<std::string> TMemoryPropertyDecl::GetQualifierNames(TCIMContext) const {
  std::vector<std::string> names;
  names.reserve(qualifiers.size());
  for (const auto& qualifier : qualifiers) names.push_back(qualifier.first);
  return names;
}

TCIMValue TMemoryPropertyDecl::GetDefaultValue(TCIMContext) const { return TCIMValue(); }
const std::string& TMemoryPropertyDecl::GetClassOrigin(TCIMContext) const { return classOrigin; }
const std::string& TMemoryPropertyDecl::GetReferenceClass(TCIMContext) const { return referenceClass; }
const std::string& TMemoryPropertyDecl::GetPropertyName(TCIMContext) const { return name; }

// Replacing keeps the place in the list: setting A, B and then A again leaves the order A, B.
void TMemoryPropertyDecl::SetQualifier(const std::string& qualifierName, TCIMValue value) {
  for (auto& qualifier : qualifiers) {
    if (qualifier.first == qualifierName) {
      qualifier.second = std::move(value);
      return;
    }
  }
  qualifiers.emplace_back(qualifierName, std::move(value));
}

// Compares names exactly, including case. The pointer leads into the vector, so a later
// SetQualifier that appends may invalidate it.
const TCIMValue* TMemoryPropertyDecl::FindQualifier(const std::string& qualifierName) const {
  for (const auto& qualifier : qualifiers) {
    if (qualifier.first == qualifierName) return &qualifier.second;
  }
  return nullptr;
}

}  // namespace NORXNXA20
