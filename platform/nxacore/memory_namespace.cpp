// TMemoryNamespace: the in-memory namespace with its indexes by class, path and association.
#include "memory_namespace.h"

#include <utility>

namespace NORXNXA20 {

// Holds one namespace in memory and answers queries from hash indexes that grow as classes and
// instances are added. AddInstance files an instance under its path first, then under its own
// class, and for an association also under the paths of its two ends, which is what GetAssociators
// walks. Lookups of unknown names or paths give an empty result or a null pointer and do not
// throw. There is no locking here, so additions must be finished before other threads read.
TMemoryNamespace::TMemoryNamespace(std::string namespaceName) : name(std::move(namespaceName)) {}

const std::string& TMemoryNamespace::GetName(TCIMContext) const { return name; }

std::vector<std::string> TMemoryNamespace::GetClassNames(TCIMContext) const {
  std::vector<std::string> names;
  names.reserve(classes.size());
  for (const auto& memoryClass : classes) names.push_back(memoryClass->Name());
  return names;
}

PCIMClass TMemoryNamespace::GetClass(const std::string& className, TCIMContext) const {
  const boost::shared_ptr<TMemoryClass>* found = FindClass(className);
  return found != nullptr ? PCIMClass(*found) : PCIMClass();
}

// Looks up the exact class name: instances of subclasses are filed under their own class and are
// not in this list.
std::vector<PCIMInstance> TMemoryNamespace::GetInstances(const std::string& className, TCIMContext) const {
  auto found = instancesByClass.find(className);
  return found != instancesByClass.end() ? found->second : std::vector<PCIMInstance>();
}

PCIMInstance TMemoryNamespace::GetInstance(const std::string& objectPath, TCIMContext) const {
  auto found = instancesByPath.find(objectPath);
  return found != instancesByPath.end() ? PCIMInstance(found->second) : PCIMInstance();
}

std::vector<PCIMInstance> TMemoryNamespace::GetAssociators(const std::string& objectPath,
                                                           const std::string& associationClass,
                                                           const std::string& resultClass,
                                                           TCIMContext) const {
  std::vector<PCIMInstance> associators;
  auto found = links.find(objectPath);
  if (found == links.end()) return associators;
  // Both filters must pass. An instance linked through two matching associations is returned
  // twice, as no duplicates are removed.
  for (const TLink& link : found->second) {
    if (!associationClass.empty() && !link.association->IsA(associationClass)) continue;
    if (!resultClass.empty() && !link.other->Class().IsA(resultClass)) continue;
    associators.push_back(link.other);
  }
  return associators;
}

// The result points into the classes vector, so the next AddClass may invalidate it; copy the
// shared pointer to keep the class longer.
const boost::shared_ptr<TMemoryClass>* TMemoryNamespace::FindClass(const std::string& className) const {
  auto found = classIndex.find(className);
  return found != classIndex.end() ? &classes[found->second] : nullptr;
}

const TMemoryInstance* TMemoryNamespace::FindInstance(const std::string& objectPath) const {
  auto found = instancesByPath.find(objectPath);
  return found != instancesByPath.end() ? found->second.get() : nullptr;
}

bool TMemoryNamespace::HasInstances(const std::string& className) const {
  return instancesByClass.count(className) != 0;
}

void TMemoryNamespace::AddClass(boost::shared_ptr<TMemoryClass> memoryClass) {
  // The size before the push is the new class's position, 0 for the first. A repeated name would
  // keep its old index entry while the vector still grew, so callers check for the name
  // beforehand.
  classIndex.emplace(memoryClass->Name(), classes.size());
  classes.push_back(std::move(memoryClass));
}

bool TMemoryNamespace::AddInstance(boost::shared_ptr<TMemoryInstance> instance) {
  // The key is a view of the instance's own path, so the path must be final before this call.
  if (!instancesByPath.emplace(instance->Path(), instance).second) return false;
  const TMemoryClass& memoryClass = instance->Class();
  instancesByClass[memoryClass.Name()].push_back(instance);
  if (!memoryClass.Association()) return true;

  std::vector<boost::shared_ptr<TMemoryInstance>> ends;
  for (std::size_t index : memoryClass.ReferenceIndices()) {
    const TMemoryProperty* reference = instance->FindProperty(memoryClass.DeclarationAt(index)->Name());
    if (reference == nullptr || reference->Value().IsNull()) continue;
    auto end = instancesByPath.find(reference->Value().GetText());
    if (end != instancesByPath.end()) ends.push_back(end->second);
  }
  // References that are null or name an unknown path were skipped above; without exactly two ends
  // the instance stays stored but unlinked.
  if (ends.size() != 2) return true;
  links[ends[0]->Path()].push_back(TLink{&memoryClass, ends[1]});
  // An association of an instance with itself is listed once.
  if (ends[0] != ends[1]) links[ends[1]->Path()].push_back(TLink{&memoryClass, ends[0]});
  return true;
}

}  // namespace NORXNXA20
