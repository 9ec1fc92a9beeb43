// TMemoryClass: an in-memory class with its own property declarations and its super class's.
#include "memory_class.h"

#include <algorithm>

namespace NORXNXA20 {

TMemoryClass::TMemoryClass(std::string className, boost::shared_ptr<const TMemoryClass> super,
                           bool association)
    : name(std::move(className)), superClass(std::move(super)), isAssociation(association) {
  if (superClass) {
    superClassName = superClass->name;
    superClassCount = superClass->superClassCount + 1;
    inheritedCount = superClass->DeclarationCount();
    referenceIndices = superClass->referenceIndices;
  }
}

const std::string& TMemoryClass::GetSuperClassName(TCIMContext) const { return superClassName; }

std::vector<PCIMPropertyDecl> TMemoryClass::GetPropertyDecls(TCIMContext) const {
  std::vector<PCIMPropertyDecl> all(DeclarationCount());
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    std::copy(current->declarations.begin(), current->declarations.end(),
              all.begin() + static_cast<std::ptrdiff_t>(current->inheritedCount));
  }
  return all;
}

PCIMPropertyDecl TMemoryClass::GetPropertyDecl(const std::string& propertyName, TCIMContext) const {
  std::size_t index = FindDeclaration(propertyName);
  return index == NoDeclaration ? PCIMPropertyDecl() : PCIMPropertyDecl(DeclarationAt(index));
}

TCIMValue TMemoryClass::GetQualifier(const std::string& qualifierName, TCIMContext) const {
  for (const auto& qualifier : qualifiers) {
    if (qualifier.first == qualifierName) return qualifier.second;
  }
  return TCIMValue();
}

const std::string& TMemoryClass::GetClassName(TCIMContext) const { return name; }
bool TMemoryClass::IsAssociation(TCIMContext) const { return isAssociation; }

bool TMemoryClass::IsA(const std::string& className) const {
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    if (current->name == className) return true;
  }
  return false;
}

std::size_t TMemoryClass::FindDeclaration(const std::string& propertyName) const {
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    auto found = current->declarationIndex.find(propertyName);
    if (found != current->declarationIndex.end()) return found->second;
  }
  return NoDeclaration;
}

const TMemoryClass::PDecl& TMemoryClass::DeclarationAt(std::size_t index) const {
  const TMemoryClass* owner = this;
  while (index < owner->inheritedCount) owner = owner->superClass.get();
  return owner->declarations[index - owner->inheritedCount];
}

std::vector<std::size_t> TMemoryClass::KeyIndices() const {
  std::vector<const TMemoryClass*> chain;
  for (const TMemoryClass* current = this; current != nullptr; current = current->superClass.get()) {
    chain.push_back(current);
  }
  std::vector<std::size_t> keys;
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    keys.insert(keys.end(), (*link)->ownKeyIndices.begin(), (*link)->ownKeyIndices.end());
  }
  return keys;
}

void TMemoryClass::AddDeclaration(PDecl declaration) {
  std::size_t index = DeclarationCount();
  declarationIndex.emplace(declaration->Name(), index);
  if (declaration->Key()) ownKeyIndices.push_back(index);
  if (declaration->Type() == TCIMValue::TType::Reference) referenceIndices.push_back(index);
  declarations.push_back(std::move(declaration));
}

void TMemoryClass::SetQualifier(const std::string& qualifierName, TCIMValue value) {
  for (auto& qualifier : qualifiers) {
    if (qualifier.first == qualifierName) {
      qualifier.second = std::move(value);
      return;
    }
  }
  qualifiers.emplace_back(qualifierName, std::move(value));
}

}  // namespace NORXNXA20
