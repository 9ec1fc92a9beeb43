// TMemoryInstance: an in-memory instance and the properties it was given.
#include "memory_instance.h"

#include <algorithm>

namespace NORXNXA20 {

TMemoryInstance::TMemoryInstance(boost::shared_ptr<TMemoryClass> instanceClass, std::string path,
                                 std::vector<std::pair<std::size_t, TCIMValue>> values)
    : memoryClass(std::move(instanceClass)),
      objectPath(std::make_shared<const std::string>(std::move(path))) {
  declarationIndices.reserve(values.size());
  properties.reserve(values.size());
  for (auto& value : values) {
    declarationIndices.push_back(value.first);
    properties.emplace_back(memoryClass->DeclarationAt(value.first), std::move(value.second), objectPath);
  }
}

// A property handed out keeps its instance; it has no method that changes it.
PCIMProperty TMemoryInstance::HandOut(const boost::shared_ptr<const TMemoryInstance>& self,
                                      const TMemoryProperty& property) {
  return PCIMProperty(self, const_cast<TMemoryProperty*>(&property));
}

std::vector<PCIMProperty> TMemoryInstance::GetProperties(TCIMContext) const {
  const boost::shared_ptr<const TMemoryInstance> self = shared_from_this();
  std::vector<PCIMProperty> handedOut;
  handedOut.reserve(properties.size());
  for (const TMemoryProperty& property : properties) handedOut.push_back(HandOut(self, property));
  return handedOut;
}

std::size_t TMemoryInstance::FindPosition(const std::string& name) const {
  std::size_t index = memoryClass->FindDeclaration(name);
  if (index == TMemoryClass::NoDeclaration) return NoProperty;
  auto found = std::lower_bound(declarationIndices.begin(), declarationIndices.end(), index);
  if (found == declarationIndices.end() || *found != index) return NoProperty;
  return static_cast<std::size_t>(found - declarationIndices.begin());
}

const TMemoryProperty* TMemoryInstance::FindProperty(const std::string& name) const {
  std::size_t position = FindPosition(name);
  return position == NoProperty ? nullptr : &properties[position];
}

PCIMProperty TMemoryInstance::GetProperty(const std::string& name, TCIMContext) const {
  std::size_t position = FindPosition(name);
  return position == NoProperty ? PCIMProperty() : HandOut(shared_from_this(), properties[position]);
}

TCIMValue TMemoryInstance::GetPropertyValue(const std::string& name, TCIMContext) const {
  const TMemoryProperty* property = FindProperty(name);
  return property != nullptr ? property->Value() : TCIMValue();
}

const std::string& TMemoryInstance::GetObjectPath(TCIMContext) const { return *objectPath; }

bool TMemoryInstance::HasProperty(const std::string& name, TCIMContext) const {
  return FindProperty(name) != nullptr;
}

const std::string& TMemoryInstance::GetClassName(TCIMContext) const { return memoryClass->Name(); }
PCIMClass TMemoryInstance::GetClass(TCIMContext) const { return memoryClass; }

}  // namespace NORXNXA20
