// TMemoryInstance: an in-memory instance and the properties it was given.
#include "memory_instance.h"

#include <algorithm>

namespace NORXNXA20 {

// Holds an instance's values sorted by declaration index and leaves the names to its class.
// FindProperty asks the class for a name's index and looks for that index here; GetProperty,
// GetPropertyValue and HasProperty all rest on it. Properties are handed out as shared pointers
// that keep the whole instance alive, so the instance must itself be owned by a boost::shared_ptr.
TMemoryInstance::TMemoryInstance(boost::shared_ptr<TMemoryClass> instanceClass, std::string path,
                                 std::vector<std::pair<std::size_t, TCIMValue>> values)
    : memoryClass(std::move(instanceClass)), objectPath(std::move(path)) {
  properties.reserve(values.size());
  for (auto& value : values) properties.emplace_back(*this, value.first, std::move(value.second));
}

// A property handed out keeps its instance; it has no method that changes it.
PCIMProperty TMemoryInstance::HandOut(const boost::shared_ptr<const TMemoryInstance>& self,
                                      const TMemoryProperty& property) {
  // The aliasing constructor shares self's count but points at the property, so nothing is
  // allocated and the property cannot outlive its instance.
  return PCIMProperty(self, const_cast<TMemoryProperty*>(&property));
}

std::vector<PCIMProperty> TMemoryInstance::GetProperties(TCIMContext) const {
  // One shared pointer is taken for the whole loop; shared_from_this throws when no shared pointer
  // owns the instance.
  const boost::shared_ptr<const TMemoryInstance> self = shared_from_this();
  std::vector<PCIMProperty> handedOut;
  handedOut.reserve(properties.size());
  for (const TMemoryProperty& property : properties) handedOut.push_back(HandOut(self, property));
  return handedOut;
}

const TMemoryProperty* TMemoryInstance::FindProperty(const std::string& name) const {
  const std::size_t index = memoryClass->FindDeclaration(name);
  if (index == TMemoryClass::NoDeclaration) return nullptr;
  // The binary search relies on the constructor's values being sorted by index.
  const auto found = std::lower_bound(properties.begin(), properties.end(), index,
                                      [](const TMemoryProperty& property, std::size_t wanted) {
                                        return property.DeclarationIndex() < wanted;
                                      });
  // lower_bound gives the first index not below the wanted one, so a declared property without a
  // value here must be told apart: among indices 0, 2 and 5, a search for 3 stops at 5 and gives
  // null.
  return found != properties.end() && found->DeclarationIndex() == index ? &*found : nullptr;
}

PCIMProperty TMemoryInstance::GetProperty(const std::string& name, TCIMContext) const {
  const TMemoryProperty* property = FindProperty(name);
  return property == nullptr ? PCIMProperty() : HandOut(shared_from_this(), *property);
}

TCIMValue TMemoryInstance::GetPropertyValue(const std::string& name, TCIMContext) const {
  const TMemoryProperty* property = FindProperty(name);
  // An absent property gives a default TCIMValue; HasProperty tells whether the instance holds the
  // property at all.
  return property != nullptr ? property->Value() : TCIMValue();
}

const std::string& TMemoryInstance::GetObjectPath(TCIMContext) const { return objectPath; }

bool TMemoryInstance::HasProperty(const std::string& name, TCIMContext) const {
  return FindProperty(name) != nullptr;
}

const std::string& TMemoryInstance::GetClassName(TCIMContext) const { return memoryClass->Name(); }
PCIMClass TMemoryInstance::GetClass(TCIMContext) const { return memoryClass; }

}  // namespace NORXNXA20
