// TMachineView: one machine of a merged namespace, seen as if its namespace were alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/cim_objects.h"

namespace NReportDriver {

// The qualifier that marks the properties a merge added to say which machine an object is of.
inline const char* const MachineScopeQualifier = "MachineScope";

// The instances of one machine, and its classes without the merge's scope properties, so that
// the machine's sections read as its own report does. Associations are followed in the merged
// namespace and keep only the ends of this machine.
class TMachineView final : public NORXNXA20::ICIMNamespace {
 public:
  // The merged namespace's classes without the scope properties, each wrapped once for every
  // view that shares them: the views of a fleet's machines.
  struct TClasses;

  // instancesByClass: this machine's instances of the merged namespace, in namespace order;
  // classes: made by SharedClasses for the views of one merged namespace, or of namespaces read
  // one after the other, on any threads, or none for a view of its own.
  TMachineView(NORXNXA20::PCIMNamespace merged,
               const std::map<std::string, std::vector<NORXNXA20::PCIMInstance>>& instancesByClass,
               std::shared_ptr<TClasses> classes = nullptr);

  static std::shared_ptr<TClasses> SharedClasses();

  const std::string& GetName(NORXNXA20::TCIMContext context) const override;
  std::vector<std::string> GetClassNames(NORXNXA20::TCIMContext context) const override;
  NORXNXA20::PCIMClass GetClass(const std::string& className, NORXNXA20::TCIMContext context) const override;
  std::vector<NORXNXA20::PCIMInstance> GetInstances(const std::string& className,
                                                    NORXNXA20::TCIMContext context) const override;
  NORXNXA20::PCIMInstance GetInstance(const std::string& objectPath, NORXNXA20::TCIMContext context) const override;
  std::vector<NORXNXA20::PCIMInstance> GetAssociators(const std::string& objectPath,
                                                      const std::string& associationClass,
                                                      const std::string& resultClass,
                                                      NORXNXA20::TCIMContext context) const override;

 private:
  NORXNXA20::PCIMNamespace merged;
  // Each class wrapped once, the first time it is asked for.
  std::shared_ptr<TClasses> classes;
  // The classes of the machine's instances, wrapped when the view was made, and the instances.
  struct TOwnClass {
    NORXNXA20::PCIMClass cimClass;
    std::vector<NORXNXA20::PCIMInstance> instances;
  };
  std::unordered_map<std::string, TOwnClass> instances;
  // Keyed by views of the paths that the merged instances, held here, hold.
  std::unordered_map<std::string_view, NORXNXA20::PCIMInstance> instancesByPath;
};

}  // namespace NReportDriver
