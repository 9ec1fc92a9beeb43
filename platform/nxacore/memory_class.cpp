// TMemoryClass: an in-memory class with its inherited and own property declarations.
#include "memory_class.h"

namespace NORXNXA20 {

TMemoryClass::TMemoryClass(std::string className, boost::shared_ptr<const TMemoryClass> super,
                           bool association)
    : name(std::move(className)), superClass(std::move(super)), isAssociation(association) {
  if (superClass) {
    superClassName = superClass->name;
    declarations = superClass->declarations;
    declarationIndex = superClass->declarationIndex;
    keyIndices = superClass->keyIndices;
    referenceIndices = superClass->referenceIndices;
  }
}

const std::string& TMemoryClass::GetSuperClassName(TCIMContext) const { return superClassName; }

std::vector<PCIMPropertyDecl> TMemoryClass::GetPropertyDecls(TCIMContext) const {
  return std::vector<PCIMPropertyDecl>(declarations.begin(), declarations.end());
}

PCIMPropertyDecl TMemoryClass::GetPropertyDecl(const std::string& propertyName, TCIMContext) const {
  std::size_t index = FindDeclaration(propertyName);
  return index == NoDeclaration ? PCIMPropertyDecl() : PCIMPropertyDecl(declarations[index]);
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
  auto found = declarationIndex.find(propertyName);
  return found == declarationIndex.end() ? NoDeclaration : found->second;
}

void TMemoryClass::AddDeclaration(PDecl declaration) {
  std::size_t index = declarations.size();
  declarationIndex.emplace(declaration->Name(), index);
  if (declaration->Key()) keyIndices.push_back(index);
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
