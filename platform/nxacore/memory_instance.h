// TMemoryInstance: an in-memory instance and the properties it was given.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <boost/enable_shared_from_this.hpp>

#include "host/cim_objects.h"
#include "memory_class.h"
#include "memory_property.h"

namespace NORXNXA20 {

// Made only through boost::make_shared: a property it hands out shares its count, so that an
// instance is one allocation for its properties rather than one for each. Its properties point
// back to it, so it is never copied.
class TMemoryInstance final : public ICIMInstance, public boost::enable_shared_from_this<TMemoryInstance> {
 public:
  // values: declaration index in the class and value, sorted by declaration index; taken, not copied.
  TMemoryInstance(boost::shared_ptr<TMemoryClass> memoryClass, std::string objectPath,
                  std::vector<std::pair<std::size_t, TCIMValue>> values);
  TMemoryInstance(const TMemoryInstance&) = delete;
  TMemoryInstance& operator=(const TMemoryInstance&) = delete;

  std::vector<PCIMProperty> GetProperties(TCIMContext context) const override;
  PCIMProperty GetProperty(const std::string& name, TCIMContext context) const override;
  TCIMValue GetPropertyValue(const std::string& name, TCIMContext context) const override;
  const std::string& GetObjectPath(TCIMContext context) const override;
  bool HasProperty(const std::string& name, TCIMContext context) const override;
  const std::string& GetClassName(TCIMContext context) const override;
  PCIMClass GetClass(TCIMContext context) const override;

  const TMemoryClass& Class() const { return *memoryClass; }
  const std::string& Path() const { return objectPath; }
  const TMemoryProperty* FindProperty(const std::string& name) const;
  // Builder only, before the instance is in a namespace: the path of an instance made before its
  // number among the instances of a class without keys was known.
  void SetPath(std::string path) { objectPath = std::move(path); }

 private:
  static PCIMProperty HandOut(const boost::shared_ptr<const TMemoryInstance>& self, const TMemoryProperty& property);

  boost::shared_ptr<TMemoryClass> memoryClass;
  std::string objectPath;
  // In declaration order: a name is found through the class's index and a binary search here,
  // so an instance carries no map of its own.
  std::vector<TMemoryProperty> properties;
};

}  // namespace NORXNXA20
