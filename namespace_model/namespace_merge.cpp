// The merge of many machines' namespaces into one, each object still saying which machine it is of.
#include "namespace_model/namespace_merge.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "collector/class_schema.h"
#include "inventory_report/fleet_record_names.h"
#include "namespace_model/class_union.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/schema_version.h"
#include "platform/nxacore/cim_model.h"

namespace NCimreport {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMProperty;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;

std::string BaseName(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace


namespace {

// MergedMachineNames of the files and the names their machines give themselves.
std::vector<std::string> UniqueMachineNames(const std::vector<std::string>& fileNames, std::vector<std::string> names) {
  std::map<std::string, std::size_t> uses;
  for (const std::string& name : names) ++uses[name];
  std::map<std::string, std::size_t> labelled;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (uses[names[i]] > 1) ++labelled[names[i] + " (" + BaseName(fileNames[i]) + ")"];
  }
  // Files of one name in two folders are told apart by their whole paths.
  std::map<std::string, std::size_t> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (uses[names[i]] < 2) continue;
    const std::string byName = names[i] + " (" + BaseName(fileNames[i]) + ")";
    names[i] = labelled[byName] > 1 ? names[i] + " (" + fileNames[i] + ")" : byName;
    if (++taken[names[i]] > 1) throw TNamespaceFileError(fileNames[i] + ": the same file is given twice");
  }
  return names;
}

}  // namespace

std::vector<std::string> MergedMachineNames(const std::vector<TNamespaceSource>& sources) {
  std::vector<std::string> fileNames;
  std::vector<std::string> names;
  for (const TNamespaceSource& source : sources) {
    fileNames.push_back(source.fileName);
    names.push_back(MachineNameOf(source));
  }
  return UniqueMachineNames(fileNames, std::move(names));
}

// The merged namespace's classes, defined once for every merge under one settled plan, and
// what the merge adds to the instances of each.
struct TMergedClasses {
  struct TClassScope {
    bool isAssociation = false;
    bool namesMachine = false;  // the system class that declares Name
    bool carriesSystemCreationClassName = false;
    bool carriesSystemName = false;
    bool carriesCreationClassName = false;
  };

  NORXNXA20::PCIMNamespace classes;  // no instances: each merge shares them
  std::unordered_map<std::string, TClassScope> scopes;
  bool describesVersions = false;  // the system class declares SchemaDifferences
};

// What the plan keeps of every source added: no object, only what the merge of any of them needs.
struct TMergePlan::TState {
  TClassUnion classUnion;
  std::unordered_set<std::string> classesWithInstances;
  std::string namespaceName;  // the first source's
  std::vector<std::string> fileNames;
  std::vector<std::string> ownNames;  // MachineNameOf each source
  std::vector<std::string> machineNames;  // after Settle
  std::vector<std::vector<std::string>> versionDifferences;  // per source
  bool anyOtherVersion = false;
  // The classes of this version's schema in the source added last, and how they differ from it:
  // the sources of a fleet share their classes, and the very same ones differ alike.
  std::vector<NORXNXA20::PCIMClass> lastSchemaClasses;
  std::vector<std::string> lastDifferences;
  // Made by the first merge after Settle; any Add or Settle lets it go.
  mutable std::shared_ptr<const TMergedClasses> mergedClasses;
};

namespace {

// Defines the merged classes under the plan's: each as the sources join it, with the scope
// properties that keep the machines' instances apart.
class TMergedClassesBuild {
 public:
  explicit TMergedClassesBuild(const TMergePlan::TState& mergePlan)
      : plan(mergePlan), builder(mergePlan.namespaceName) {}

  std::shared_ptr<const TMergedClasses> Build() {
    const std::vector<const TClassDeclaration*> ordered = plan.classUnion.InDefinitionOrder();
    for (const TClassDeclaration* declared : ordered) DefineClass(*declared);
    auto merged = std::make_shared<TMergedClasses>();
    merged->describesVersions = describesVersions;
    for (const TClassDeclaration* declared : ordered) {
      TMergedClasses::TClassScope& scope = merged->scopes[declared->name];
      scope.isAssociation = declared->isAssociation;
      scope.namesMachine = declared->name == NMachineScope::SystemClass && plan.classUnion.Declares(declared->name, "Name");
      scope.carriesSystemCreationClassName = Carries(declared->name, NMachineScope::SystemCreationClassName);
      scope.carriesSystemName = Carries(declared->name, NMachineScope::SystemName);
      scope.carriesCreationClassName = Carries(declared->name, NMachineScope::CreationClassName);
    }
    merged->classes = builder.Build();
    return merged;
  }

 private:
  void DefineClass(const TClassDeclaration& declared) {
    TNamespaceBuilder::TClassBuilder classBuilder = declared.isAssociation
                                                        ? builder.DefineAssociation(declared.name, declared.superClass)
                                                        : builder.DefineClass(declared.name, declared.superClass);
    for (const auto& [name, value] : declared.qualifiers) classBuilder.Qualifier(name, value);
    // The system of a machine from another version says how its namespace differs.
    if (plan.anyOtherVersion && declared.name == NMachineScope::SystemClass && !declared.isAssociation &&
        !plan.classUnion.Declares(declared.name, NFleetRecords::SchemaDifferences)) {
      describesVersions = true;
    }
    for (const TDeclaration& declaration : declared.declarations) {
      if (declaration.type == TCIMValue::TType::Reference) {
        classBuilder.Reference(declaration.name, declaration.referenceClass);
      } else if (declaration.isKey) {
        classBuilder.Key(declaration.name, declaration.type);
      } else {
        classBuilder.Property(declaration.name, declaration.type, declaration.isArray);
      }
      for (const auto& [name, value] : declaration.qualifiers) classBuilder.PropertyQualifier(name, value);
    }
    if (describesVersions && declared.name == NMachineScope::SystemClass) {
      classBuilder.Property(NFleetRecords::SchemaDifferences, TCIMValue::TType::String, true);
      classBuilder.PropertyQualifier(NMachineScope::AddedQualifier, TCIMValue::Boolean(true));
    }
    // The scope goes on the class that brings the first key, so that it joins the keys of every
    // subclass; in a lineage without keys, on the first class that has instances.
    if (declared.isAssociation || ScopedAbove(declared)) return;
    const bool ancestorKeys = !declared.superClass.empty() && plan.classUnion.HasKeys(declared.superClass);
    const bool asKeys = plan.classUnion.HasKeys(declared.name);
    if (ancestorKeys || (!asKeys && plan.classesWithInstances.count(declared.name) == 0)) return;
    auto add = [&](const char* name, const char* propagatedFrom) {
      if (plan.classUnion.Declares(declared.name, name)) return;
      scopedClasses[declared.name].insert(name);
      if (asKeys) {
        classBuilder.Key(name, TCIMValue::TType::String);
      } else {
        classBuilder.Property(name, TCIMValue::TType::String);
      }
      classBuilder.PropertyQualifier(NMachineScope::AddedQualifier, TCIMValue::Boolean(true));
      if (propagatedFrom != nullptr) classBuilder.PropertyQualifier("Propagated", TCIMValue::String(propagatedFrom));
    };
    if (!plan.classUnion.IsSystemClass(declared.name)) {
      add(NMachineScope::SystemCreationClassName, "CIM_System.CreationClassName");
      add(NMachineScope::SystemName, "CIM_System.Name");
    }
    add(NMachineScope::CreationClassName, nullptr);
  }

  // True when a super class of declared carries the scope already.
  bool ScopedAbove(const TClassDeclaration& declared) const {
    for (const TClassDeclaration* ancestor : plan.classUnion.Lineage(declared.superClass)) {
      if (scopedClasses.count(ancestor->name) != 0) return true;
    }
    return false;
  }

  // True when instances of the class have the property: declared by a file or added here.
  bool Carries(const std::string& className, const std::string& property) const {
    if (plan.classUnion.Declares(className, property)) return true;
    for (const TClassDeclaration* declared : plan.classUnion.Lineage(className)) {
      const auto scoped = scopedClasses.find(declared->name);
      if (scoped != scopedClasses.end() && scoped->second.count(property) != 0) return true;
    }
    return false;
  }

  const TMergePlan::TState& plan;
  // The classes the merge gave scope properties, with the ones each was given.
  std::unordered_map<std::string, std::unordered_set<std::string>> scopedClasses;
  bool describesVersions = false;
  TNamespaceBuilder builder;
};

// The merged classes of the plan, defined by its first merge since it was settled. Merges under
// one plan may run on several threads at once: the classes are kept by whichever first merge ends
// first, and every merge uses those.
std::shared_ptr<const TMergedClasses> MergedClassesOf(const TMergePlan::TState& plan) {
  std::shared_ptr<const TMergedClasses> classes = std::atomic_load(&plan.mergedClasses);
  if (classes) return classes;
  const std::shared_ptr<const TMergedClasses> built = TMergedClassesBuild(plan).Build();
  if (std::atomic_compare_exchange_strong(&plan.mergedClasses, &classes, built)) return built;
  return classes;  // another merge's, stored meanwhile
}

// One merged namespace being built under the plan's classes.
class TMergeBuild {
 public:
  explicit TMergeBuild(const TMergePlan::TState& mergePlan)
      : plan(mergePlan),
        keepClasses(MergedClassesOf(mergePlan)),
        merged(*keepClasses),
        builder(mergePlan.namespaceName, merged.classes) {}

  // The objects of the source added index-th; filter, when given, says which values to keep.
  void Add(std::size_t index, const TNamespaceSource& source, const TValueFilter* filter) {
    AddAs(source, plan.machineNames.at(index), plan.versionDifferences.at(index), filter);
  }

  void AddAs(const TNamespaceSource& source, const std::string& machine, const std::vector<std::string>& differences,
             const TValueFilter* filter) {
    try {
      std::unordered_map<std::string, std::string> mergedPaths;
      ForEachInstance(source, machine, differences, filter,
                      [&](const std::string& className, const PCIMInstance& instance, TNamespaceBuilder::TPropertyValues&& values) {
                        std::string mergedPath = builder.AddInstance(className, std::move(values));
                        if (filter == nullptr) mergedPaths.emplace(instance->GetObjectPath(TCIMContext()), std::move(mergedPath));
                      });
      if (filter != nullptr) return;  // a summary links nothing
      for (const std::string& className : source.cimNamespace->GetClassNames(TCIMContext())) {
        if (merged.scopes.at(className).isAssociation) AddAssociations(source.cimNamespace, className, mergedPaths);
      }
    } catch (const std::invalid_argument& failure) {
      throw TNamespaceFileError(source.fileName + ": " + failure.what());
    }
  }

  // What AddAs with the filter adds of the source, made ready against the classes alone: nothing
  // is added here.
  void KeptOf(const TNamespaceSource& source, const std::string& machine, const std::vector<std::string>& differences,
              const TValueFilter& filter, std::vector<TNamespaceBuilder::TReadyInstance>& kept) const {
    try {
      ForEachInstance(source, machine, differences, &filter,
                      [&](const std::string& className, const PCIMInstance&, TNamespaceBuilder::TPropertyValues&& values) {
                        kept.push_back(builder.Ready(className, std::move(values)));
                      });
    } catch (const std::invalid_argument& failure) {
      throw TNamespaceFileError(source.fileName + ": " + failure.what());
    }
  }

  // Adds what KeptOf of the source named fileName made ready, in its order.
  void AddKept(const std::string& fileName, std::vector<TNamespaceBuilder::TReadyInstance>&& kept) {
    try {
      for (TNamespaceBuilder::TReadyInstance& ready : kept) builder.AddReady(std::move(ready));
    } catch (const std::invalid_argument& failure) {
      throw TNamespaceFileError(fileName + ": " + failure.what());
    }
  }

  PCIMNamespace Build() { return builder.Build(); }

 private:
  // Each instance of the source that is no association's, with the values the merge gives it.
  template <typename TAdd>
  void ForEachInstance(const TNamespaceSource& source, const std::string& machine,
                       const std::vector<std::string>& differences, const TValueFilter* filter, TAdd&& add) const {
    const PCIMNamespace& cimNamespace = source.cimNamespace;
    const std::vector<std::string> classNames = cimNamespace->GetClassNames(TCIMContext());
    bool systemSeen = false;
    TNamespaceBuilder::TPropertyValues values;
    for (const std::string& className : classNames) {
      const TMergedClasses::TClassScope& scope = merged.scopes.at(className);
      if (scope.isAssociation) continue;
      std::vector<PCIMInstance> whole;
      if (filter != nullptr) whole = filter->WholeInstances(cimNamespace, className);
      const bool keepsClass = filter == nullptr || filter->KeepsClass(className);
      if (!keepsClass && whole.empty()) continue;
      // The first instance of the system class names the machine (MachineNameOf).
      const bool isSystemClass = scope.namesMachine;
      for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
        const bool keptWhole = std::find(whole.begin(), whole.end(), instance) != whole.end();
        if (!keepsClass && !keptWhole) continue;
        const bool ownsName = isSystemClass && !systemSeen;
        values.clear();
        const std::vector<PCIMProperty> properties = instance->GetProperties(TCIMContext());
        values.reserve(properties.size() + 4);
        for (const PCIMProperty& property : properties) {
          const std::string& name = property->GetName(TCIMContext());
          if (IsScopeProperty(name) || (ownsName && name == "Name")) continue;
          TCIMValue value = property->GetValue(TCIMContext());
          if (filter != nullptr && !keptWhole && !filter->Keeps(className, property, value)) continue;
          values.emplace_back(name, std::move(value));
        }
        if (ownsName) {
          // The machine's own system carries the name the merge gave the machine.
          values.emplace_back("Name", TCIMValue::String(machine));
          if (differences.size() > 0 && merged.describesVersions) {
            std::vector<TCIMValue> texts(differences.begin(), differences.end());
            values.emplace_back(NFleetRecords::SchemaDifferences, TCIMValue::Array(TCIMValue::TType::String, texts));
          }
        }
        systemSeen = systemSeen || isSystemClass;
        // A system carries them too where a super class it shares with the devices has them.
        if (scope.carriesSystemCreationClassName) {
          values.emplace_back(NMachineScope::SystemCreationClassName, TCIMValue::String(NMachineScope::SystemClass));
        }
        if (scope.carriesSystemName) values.emplace_back(NMachineScope::SystemName, TCIMValue::String(machine));
        if (scope.carriesCreationClassName) {
          values.emplace_back(NMachineScope::CreationClassName, TCIMValue::String(className));
        }
        add(className, instance, std::move(values));
      }
    }
  }

  static bool IsScopeProperty(const std::string& name) {
    return name == NMachineScope::SystemName || name == NMachineScope::SystemCreationClassName ||
           name == NMachineScope::CreationClassName;
  }

  void AddAssociations(const PCIMNamespace& cimNamespace, const std::string& className,
                       const std::unordered_map<std::string, std::string>& mergedPaths) {
    for (const PCIMInstance& association : cimNamespace->GetInstances(className, TCIMContext())) {
      std::vector<std::string> ends;
      ends.reserve(2);
      TNamespaceBuilder::TPropertyValues values;
      const std::vector<PCIMProperty> properties = association->GetProperties(TCIMContext());
      values.reserve(properties.size());
      for (const PCIMProperty& property : properties) {
        const TCIMValue value = property->GetValue(TCIMContext());
        if (property->GetType(TCIMContext()) != TCIMValue::TType::Reference) {
          values.emplace_back(property->GetName(TCIMContext()), value);
          continue;
        }
        const auto mergedEnd = mergedPaths.find(value.GetText());
        if (mergedEnd == mergedPaths.end()) {
          throw std::invalid_argument("association " + Quoted(association->GetObjectPath(TCIMContext())) +
                                      " links an instance of another machine");
        }
        ends.push_back(mergedEnd->second);
      }
      if (ends.size() != 2) {
        throw std::invalid_argument("association " + Quoted(association->GetObjectPath(TCIMContext())) +
                                    " does not link two instances");
      }
      builder.Associate(className, ends[0], ends[1], values);
    }
  }

  const TMergePlan::TState& plan;
  const std::shared_ptr<const TMergedClasses> keepClasses;  // the plan's, for as long as this build
  const TMergedClasses& merged;
  TNamespaceBuilder builder;
};

}  // namespace

namespace {

// SchemaDifferences of the namespace, told again where its schema classes are not those of the last.
const std::vector<std::string>& DifferencesOf(TMergePlan::TState& plan, const PCIMNamespace& cimNamespace,
                                              const std::vector<NORXNXA20::PCIMClass>& schemaClasses) {
  if (plan.lastSchemaClasses.empty() || schemaClasses != plan.lastSchemaClasses) {
    plan.lastDifferences = SchemaDifferences(cimNamespace);
    plan.lastSchemaClasses = schemaClasses;
  }
  return plan.lastDifferences;
}

// What Add reads of the source; of the classes in known, not whether they have instances.
TMergePlan::TSourceReading ReadSource(const TNamespaceSource& source, const std::unordered_set<std::string>* known) {
  const PCIMNamespace& cimNamespace = source.cimNamespace;
  TMergePlan::TSourceReading reading;
  reading.classNames = cimNamespace->GetClassNames(TCIMContext());
  reading.classes.reserve(reading.classNames.size());
  for (const std::string& name : reading.classNames) {
    reading.classes.push_back(cimNamespace->GetClass(name, TCIMContext()));
    if (known != nullptr && known->count(name) != 0) continue;  // its instances are not looked at again
    if (!cimNamespace->GetInstances(name, TCIMContext()).empty()) reading.classesWithInstances.push_back(name);
  }
  reading.machineName = MachineNameOf(source);
  reading.failed = static_cast<bool>(cimNamespace->GetClass(NFleetRecords::FailureClass, TCIMContext()));
  reading.schemaClasses.reserve(NInventory::InventorySchema().size());
  for (const NInventory::TClassSchema& schema : NInventory::InventorySchema()) {
    reading.schemaClasses.push_back(cimNamespace->GetClass(schema.name, TCIMContext()));
  }
  return reading;
}

}  // namespace

TMergePlan::TMergePlan() : state(new TState) {}

TMergePlan::~TMergePlan() = default;

TMergePlan::TSourceReading TMergePlan::Read(const TNamespaceSource& source) { return ReadSource(source, nullptr); }

void TMergePlan::Add(const TNamespaceSource& source) { Add(source, ReadSource(source, &state->classesWithInstances)); }

void TMergePlan::Add(const TNamespaceSource& source, const TSourceReading& reading) {
  state->mergedClasses.reset();
  if (state->fileNames.empty()) state->namespaceName = source.cimNamespace->GetName(TCIMContext());
  state->classUnion.Add(source, reading.classNames, reading.classes);
  for (const std::string& name : reading.classesWithInstances) state->classesWithInstances.insert(name);
  state->fileNames.push_back(source.fileName);
  state->ownNames.push_back(reading.machineName);
  // A machine that could not be collected stands for itself; it is of no version.
  state->versionDifferences.push_back(reading.failed ? std::vector<std::string>()
                                                     : DifferencesOf(*state, source.cimNamespace, reading.schemaClasses));
  state->anyOtherVersion = state->anyOtherVersion || !state->versionDifferences.back().empty();
}

void TMergePlan::Settle() {
  state->mergedClasses.reset();
  state->classUnion.Settle();
  state->machineNames = UniqueMachineNames(state->fileNames, state->ownNames);
}

std::size_t TMergePlan::SourceCount() const { return state->fileNames.size(); }

const std::string& TMergePlan::MachineName(std::size_t index) const { return state->machineNames.at(index); }

const std::string& TMergePlan::FileName(std::size_t index) const { return state->fileNames.at(index); }

const std::vector<std::string>& TMergePlan::Differences(std::size_t index) const {
  return state->versionDifferences.at(index);
}

std::size_t TMergePlan::Generation() const {
  // Each part only grows, so their sum changes whenever one does.
  return state->classUnion.Changes() + state->classesWithInstances.size() + (state->anyOtherVersion ? 1 : 0);
}

std::unique_ptr<TMergePlan> TMergePlan::SettledCopy() const {
  std::unique_ptr<TMergePlan> copy(new TMergePlan);
  *copy->state = *state;
  copy->Settle();
  return copy;
}

PCIMNamespace TMergePlan::MergeAs(const TNamespaceSource& source, const std::string& machine,
                                  const std::vector<std::string>& differences) const {
  TMergeBuild build(*state);
  build.AddAs(source, machine, differences, nullptr);
  return build.Build();
}

PCIMNamespace TMergePlan::Merge(const std::vector<TPlacedSource>& sources, const TValueFilter* filter) const {
  TMergeBuild build(*state);
  for (const TPlacedSource& source : sources) build.Add(source.index, source.source, filter);
  return build.Build();
}

struct TMergePlan::TKept {
  std::string fileName;
  std::vector<TNamespaceBuilder::TReadyInstance> instances;  // in the order AddAs adds them
};

std::shared_ptr<TMergePlan::TKept> TMergePlan::Kept(const TNamespaceSource& source, const std::string& machine,
                                                    const std::vector<std::string>& differences,
                                                    const TValueFilter& filter) const {
  auto kept = std::make_shared<TKept>();
  kept->fileName = source.fileName;
  TMergeBuild(*state).KeptOf(source, machine, differences, filter, kept->instances);
  return kept;
}

struct TMergePlan::TIncremental::TBuild {
  explicit TBuild(const TMergePlan::TState& plan) : build(plan) {}
  TMergeBuild build;
};

TMergePlan::TIncremental::TIncremental(const TMergePlan& plan, const TValueFilter* valueFilter)
    : build(new TBuild(*plan.state)), filter(valueFilter) {}

TMergePlan::TIncremental::~TIncremental() = default;

void TMergePlan::TIncremental::Add(std::size_t index, const TNamespaceSource& source) {
  build->build.Add(index, source, filter);
}

void TMergePlan::TIncremental::AddAs(const TNamespaceSource& source, const std::string& machine,
                                     const std::vector<std::string>& differences) {
  build->build.AddAs(source, machine, differences, filter);
}

void TMergePlan::TIncremental::AddKept(TKept& kept) {
  build->build.AddKept(kept.fileName, std::move(kept.instances));
}

PCIMNamespace TMergePlan::TIncremental::Build() { return build->build.Build(); }

std::string MachineNameOf(const TNamespaceSource& source) {
  if (source.cimNamespace->GetClass(NMachineScope::SystemClass, TCIMContext())) {
    const std::vector<PCIMInstance> systems =
        source.cimNamespace->GetInstances(NMachineScope::SystemClass, TCIMContext());
    if (!systems.empty()) {
      const TCIMValue name = systems.front()->GetPropertyValue("Name", TCIMContext());
      if (!name.IsNull() && !name.ToString().empty()) return name.ToString();
    }
  }
  std::string name = BaseName(source.fileName);
  const std::string extension = ".json";
  if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
    name.resize(name.size() - extension.size());
  }
  return name;
}

PCIMNamespace MergeNamespaces(const std::vector<TNamespaceSource>& sources) {
  if (sources.empty()) throw std::invalid_argument("no namespace to merge");
  if (sources.size() == 1) return sources.front().cimNamespace;
  TMergePlan plan;
  for (const TNamespaceSource& source : sources) plan.Add(source);
  plan.Settle();
  std::vector<TPlacedSource> placed;
  placed.reserve(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) placed.push_back({i, sources[i]});
  return plan.Merge(placed);
}

}  // namespace NCimreport
