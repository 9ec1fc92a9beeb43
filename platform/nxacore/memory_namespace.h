// TMemoryNamespace: the in-memory namespace with its indexes by class, path and association.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/cim_objects.h"
#include "memory_class.h"
#include "memory_instance.h"

namespace NORXNXA20 {

class TMemoryNamespace final : public ICIMNamespace {
 public:
  explicit TMemoryNamespace(std::string name);

  const std::string& GetName(TCIMContext context) const override;
  std::vector<std::string> GetClassNames(TCIMContext context) const override;
  PCIMClass GetClass(const std::string& className, TCIMContext context) const override;
  std::vector<PCIMInstance> GetInstances(const std::string& className, TCIMContext context) const override;
  PCIMInstance GetInstance(const std::string& objectPath, TCIMContext context) const override;
  // An empty associationClass or resultClass matches every class; otherwise an instance of a
  // subclass counts as an instance of the class, as everywhere in CIM.
  std::vector<PCIMInstance> GetAssociators(const std::string& objectPath,
                                           const std::string& associationClass,
                                           const std::string& resultClass,
                                           TCIMContext context) const override;

  // Builder only, before the namespace is handed out.
  const boost::shared_ptr<TMemoryClass>* FindClass(const std::string& className) const;
  const TMemoryInstance* FindInstance(const std::string& objectPath) const;
  bool HasInstances(const std::string& className) const;
  void AddClass(boost::shared_ptr<TMemoryClass> memoryClass);
  // An instance of an association class is linked to the two instances its references name.
  // False, and nothing added, where an instance of its path is there already.
  bool AddInstance(boost::shared_ptr<TMemoryInstance> instance);

 private:
  struct TLink {
    const TMemoryClass* association;
    boost::shared_ptr<TMemoryInstance> other;
  };

  std::string name;
  std::vector<boost::shared_ptr<TMemoryClass>> classes;
  // The names and paths that key the indexes are those their classes and instances hold, which
  // the namespace holds as long as them: no key is a copy.
  std::unordered_map<std::string_view, std::size_t> classIndex;
  std::unordered_map<std::string_view, std::vector<PCIMInstance>> instancesByClass;
  std::unordered_map<std::string_view, boost::shared_ptr<TMemoryInstance>> instancesByPath;
  // Per instance path, the associations that touch it in the order they were added.
  std::unordered_map<std::string_view, std::vector<TLink>> links;
};

}  // namespace NORXNXA20
