// TMachineView: one machine of a merged namespace, seen as if its namespace were alone.
#include "inventory_report/machine_view.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include <boost/make_shared.hpp>

namespace NReportDriver {

namespace {

using NORXNXA20::ICIMClass;
using NORXNXA20::ICIMInstance;
using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMProperty;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

bool IsScopeDeclaration(const PCIMPropertyDecl& declaration) {
  return declaration->GetQualifier(MachineScopeQualifier, TCIMContext()) == TCIMValue::Boolean(true);
}

// A class without the declarations the merge added.
class TMachineClass final : public ICIMClass {
 public:
  explicit TMachineClass(PCIMClass mergedClass) : inner(std::move(mergedClass)) {
    for (const PCIMPropertyDecl& declaration : inner->GetPropertyDecls(TCIMContext())) {
      if (IsScopeDeclaration(declaration)) {
        hidden.push_back(declaration->GetPropertyName(TCIMContext()));
      } else {
        declarations.push_back(declaration);
      }
    }
  }

  const PCIMClass& Inner() const { return inner; }

  const std::string& GetSuperClassName(TCIMContext context) const override {
    return inner->GetSuperClassName(std::move(context));
  }
  std::vector<PCIMPropertyDecl> GetPropertyDecls(TCIMContext) const override { return declarations; }
  PCIMPropertyDecl GetPropertyDecl(const std::string& name, TCIMContext context) const override {
    return Hides(name) ? PCIMPropertyDecl() : inner->GetPropertyDecl(name, std::move(context));
  }
  TCIMValue GetQualifier(const std::string& name, TCIMContext context) const override {
    return inner->GetQualifier(name, std::move(context));
  }
  const std::string& GetClassName(TCIMContext context) const override { return inner->GetClassName(std::move(context)); }
  bool IsAssociation(TCIMContext context) const override { return inner->IsAssociation(std::move(context)); }

  bool Hides(const std::string& name) const { return std::find(hidden.begin(), hidden.end(), name) != hidden.end(); }

 private:
  PCIMClass inner;
  std::vector<PCIMPropertyDecl> declarations;
  // The merge's few scope properties: each value read asks, and a short list compared is
  // cheaper than a name hashed.
  std::vector<std::string> hidden;
};

// An instance without the properties the merge added.
class TMachineInstance final : public ICIMInstance {
 public:
  TMachineInstance(PCIMInstance mergedInstance, boost::shared_ptr<TMachineClass> machineClass)
      : inner(std::move(mergedInstance)), cimClass(std::move(machineClass)) {}

  std::vector<PCIMProperty> GetProperties(TCIMContext context) const override {
    std::vector<PCIMProperty> properties = inner->GetProperties(std::move(context));
    std::vector<PCIMProperty> shown;
    shown.reserve(properties.size());
    for (PCIMProperty& property : properties) {
      if (!cimClass->Hides(property->GetName(TCIMContext()))) shown.push_back(std::move(property));
    }
    return shown;
  }
  PCIMProperty GetProperty(const std::string& name, TCIMContext context) const override {
    return cimClass->Hides(name) ? PCIMProperty() : inner->GetProperty(name, std::move(context));
  }
  TCIMValue GetPropertyValue(const std::string& name, TCIMContext context) const override {
    return cimClass->Hides(name) ? TCIMValue() : inner->GetPropertyValue(name, std::move(context));
  }
  const std::string& GetObjectPath(TCIMContext context) const override { return inner->GetObjectPath(std::move(context)); }
  bool HasProperty(const std::string& name, TCIMContext context) const override {
    return !cimClass->Hides(name) && inner->HasProperty(name, std::move(context));
  }
  const std::string& GetClassName(TCIMContext context) const override { return inner->GetClassName(std::move(context)); }
  PCIMClass GetClass(TCIMContext) const override { return cimClass; }

 private:
  PCIMInstance inner;
  boost::shared_ptr<TMachineClass> cimClass;
};

}  // namespace

// Shared by the views of namespaces read one after the other, some built on other threads while
// another is read: a class is wrapped once for every namespace that holds it (the machines of a
// fleet share the fleet's classes), and anew for a namespace that holds another of that name.
struct TMachineView::TClasses {
  // The class of that name wrapped; empty when the fleet has no such class.
  boost::shared_ptr<TMachineClass> Get(const NORXNXA20::PCIMNamespace& fleet, const std::string& className) {
    const PCIMClass mergedClass = fleet->GetClass(className, TCIMContext());
    if (!mergedClass) return boost::shared_ptr<TMachineClass>();
    const std::lock_guard<std::mutex> lock(guard);
    boost::shared_ptr<TMachineClass>& wrapper = wrapped[className];
    if (!wrapper || wrapper->Inner() != mergedClass) wrapper = boost::make_shared<TMachineClass>(mergedClass);
    return wrapper;
  }

  std::mutex guard;
  // At most one wrapper a name: the class of a namespace let go is held until another replaces it.
  std::unordered_map<std::string, boost::shared_ptr<TMachineClass>> wrapped;
};

std::shared_ptr<TMachineView::TClasses> TMachineView::SharedClasses() { return std::make_shared<TClasses>(); }

TMachineView::TMachineView(NORXNXA20::PCIMNamespace mergedNamespace,
                           const std::map<std::string, std::vector<PCIMInstance>>& instancesByClass,
                           std::shared_ptr<TClasses> sharedClasses)
    : merged(std::move(mergedNamespace)), classes(sharedClasses ? std::move(sharedClasses) : SharedClasses()) {
  // Only the classes of the machine's instances are wrapped now; any other when it is asked for,
  // so that a view of a machine among thousands costs what its instances cost.
  std::size_t count = 0;
  for (const auto& entry : instancesByClass) count += entry.second.size();
  instancesByPath.reserve(count);
  for (const auto& [name, mergedInstances] : instancesByClass) {
    const boost::shared_ptr<TMachineClass> machineClass = classes->Get(merged, name);
    if (!machineClass) continue;
    TOwnClass& ownClass = instances[name];
    ownClass.cimClass = machineClass;
    std::vector<PCIMInstance>& own = ownClass.instances;
    own.reserve(mergedInstances.size());
    for (const PCIMInstance& instance : mergedInstances) {
      own.push_back(boost::make_shared<TMachineInstance>(instance, machineClass));
      instancesByPath.emplace(instance->GetObjectPath(TCIMContext()), own.back());
    }
  }
}

const std::string& TMachineView::GetName(TCIMContext context) const { return merged->GetName(std::move(context)); }

std::vector<std::string> TMachineView::GetClassNames(TCIMContext context) const {
  return merged->GetClassNames(std::move(context));
}

PCIMClass TMachineView::GetClass(const std::string& className, TCIMContext) const {
  const auto found = instances.find(className);
  if (found != instances.end()) return found->second.cimClass;
  return classes->Get(merged, className);
}

std::vector<PCIMInstance> TMachineView::GetInstances(const std::string& className, TCIMContext) const {
  const auto found = instances.find(className);
  return found == instances.end() ? std::vector<PCIMInstance>() : found->second.instances;
}

PCIMInstance TMachineView::GetInstance(const std::string& objectPath, TCIMContext) const {
  const auto found = instancesByPath.find(objectPath);
  return found == instancesByPath.end() ? PCIMInstance() : found->second;
}

std::vector<PCIMInstance> TMachineView::GetAssociators(const std::string& objectPath,
                                                       const std::string& associationClass,
                                                       const std::string& resultClass, TCIMContext context) const {
  std::vector<PCIMInstance> own;
  for (const PCIMInstance& other : merged->GetAssociators(objectPath, associationClass, resultClass, std::move(context))) {
    const auto found = instancesByPath.find(other->GetObjectPath(TCIMContext()));
    if (found != instancesByPath.end()) own.push_back(found->second);
  }
  return own;
}

}  // namespace NReportDriver
