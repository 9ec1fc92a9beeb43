// The merge of many machines' namespaces into one, each object still saying which machine it is of.
#include "namespace_model/namespace_merge.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_types.h"
#include "namespace_model/schema_version.h"
#include "platform/nxacore/cim_model.h"
#include "inventory_report/fleet_record_names.h"

namespace NCimreport {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMProperty;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;

// The class qualifiers the object model lets a reader ask for by name.
const char* const classQualifierNames[] = {"DisplayName", "Description"};

typedef std::vector<std::pair<std::string, TCIMValue>> TQualifiers;

struct TDeclaration {
  std::string name;
  TCIMValue::TType type;
  bool isArray;
  bool isKey;
  std::string referenceClass;
  TQualifiers qualifiers;
  std::string fileName;  // the first file that declares it
};

struct TClassDeclaration {
  std::string name;
  std::string superClass;
  std::string superClassFile;  // the file that named the super class
  bool isAssociation;
  TQualifiers qualifiers;
  std::vector<TDeclaration> declarations;  // its own, in order
  std::string fileName;                    // the first file that declares it
  NORXNXA20::PCIMNamespace cimNamespace;   // that file's namespace
};

std::string BaseName(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string QualifierText(const TCIMValue& value) { return value.IsNull() ? "none" : Quoted(value.ToString()); }

std::string DeclarationText(const TDeclaration& declaration) {
  std::string text = FileTypeName(declaration.type);
  if (declaration.isArray) text += " array";
  if (declaration.isKey) text += " key";
  if (!declaration.referenceClass.empty()) text += " to " + declaration.referenceClass;
  return text;
}

TClassDeclaration ReadClass(const PCIMClass& cimClass, const std::string& fileName, const PCIMNamespace& cimNamespace) {
  TClassDeclaration declared;
  declared.name = cimClass->GetClassName(TCIMContext());
  declared.superClass = cimClass->GetSuperClassName(TCIMContext());
  declared.isAssociation = cimClass->IsAssociation(TCIMContext());
  declared.cimNamespace = cimNamespace;
  declared.fileName = fileName;
  declared.superClassFile = fileName;
  for (const char* name : classQualifierNames) {
    TCIMValue value = cimClass->GetQualifier(name, TCIMContext());
    if (!value.IsNull()) declared.qualifiers.emplace_back(name, std::move(value));
  }
  for (const PCIMPropertyDecl& decl : cimClass->GetPropertyDecls(TCIMContext())) {
    if (decl->GetClassOrigin(TCIMContext()) != declared.name) continue;
    TDeclaration declaration{decl->GetPropertyName(TCIMContext()), decl->GetType(TCIMContext()),
                             decl->IsArray(TCIMContext()), decl->IsKey(TCIMContext()),
                             decl->GetReferenceClass(TCIMContext()), {}, fileName};
    for (const std::string& name : decl->GetQualifierNames(TCIMContext())) {
      declaration.qualifiers.emplace_back(name, decl->GetQualifier(name, TCIMContext()));
    }
    declared.declarations.push_back(std::move(declaration));
  }
  return declared;
}

TCIMValue FindQualifier(const TQualifiers& qualifiers, const std::string& name) {
  for (const auto& [qualifierName, value] : qualifiers) {
    if (qualifierName == name) return value;
  }
  return TCIMValue();
}

TDeclaration* FindDeclaration(std::vector<TDeclaration>& declarations, const std::string& name) {
  for (TDeclaration& declaration : declarations) {
    if (declaration.name == name) return &declaration;
  }
  return nullptr;
}

// True when the class names ancestor among its super classes in its own namespace.
bool DescendsFrom(const NORXNXA20::PCIMNamespace& cimNamespace, std::string className, const std::string& ancestor) {
  // Bounded, in case a namespace names a class its own ancestor.
  for (int depth = 0; depth < 64 && !className.empty(); ++depth) {
    if (className == ancestor) return true;
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    if (!cimClass) return false;
    className = cimClass->GetSuperClassName(TCIMContext());
  }
  return false;
}

// The qualifiers of theirs that mine lacks, added; where both have one, mine stays.
void JoinQualifiers(TQualifiers& mine, const TQualifiers& theirs) {
  for (const auto& [name, value] : theirs) {
    if (FindQualifier(mine, name).IsNull()) mine.emplace_back(name, value);
  }
}

// Joins the class as one file declares it (declared) into the class as known, as namespaces of
// two versions of the collector differ: a property only one declares, a qualifier only one
// has, a super class only one names (or one between the other's and the class) are taken.
// Throws where they cannot both hold: a property of another type, array, key or reference
// class, or in another unit; another kind of class; unrelated super classes; an association
// with a reference the other does not have.
void JoinClass(const TClassDeclaration& declared, TClassDeclaration& known) {
  const std::string place = declared.fileName + ": class " + Quoted(declared.name);
  auto fail = [&](const std::string& what) { throw TNamespaceFileError(place + ": " + what); };
  if (declared.isAssociation != known.isAssociation) {
    fail(std::string(declared.isAssociation ? "an association" : "not an association") + ", but " +
         (known.isAssociation ? "an association" : "not an association") + " in " + known.fileName);
  }
  if (declared.superClass != known.superClass && !declared.superClass.empty() &&
      !DescendsFrom(known.cimNamespace, known.superClass, declared.superClass)) {
    if (!known.superClass.empty() && !DescendsFrom(declared.cimNamespace, declared.superClass, known.superClass)) {
      fail("super class " + Quoted(declared.superClass) + ", but " + Quoted(known.superClass) + " in " + known.fileName);
    }
    known.superClass = declared.superClass;
    known.superClassFile = declared.fileName;
  }
  JoinQualifiers(known.qualifiers, declared.qualifiers);
  for (const TDeclaration& mine : declared.declarations) {
    TDeclaration* theirs = FindDeclaration(known.declarations, mine.name);
    if (theirs == nullptr) {
      // An association's references are its ends: one more would link other instances.
      if (known.isAssociation && mine.type == TCIMValue::TType::Reference) {
        fail("reference " + Quoted(mine.name) + ", which the association does not have in " + known.fileName);
      }
      known.declarations.push_back(mine);
      continue;
    }
    const std::string property = "property " + Quoted(mine.name) + ": ";
    if (DeclarationText(mine) != DeclarationText(*theirs)) {
      fail(property + DeclarationText(mine) + ", but " + DeclarationText(*theirs) + " in " + theirs->fileName);
    }
    // A value in another unit would be shown as what it is not.
    const TCIMValue unit = FindQualifier(mine.qualifiers, "PUnit");
    const TCIMValue knownUnit = FindQualifier(theirs->qualifiers, "PUnit");
    if (!unit.IsNull() && !knownUnit.IsNull() && !(unit == knownUnit)) {
      fail(property + "qualifier 'PUnit': " + QualifierText(unit) + ", but " + QualifierText(knownUnit) + " in " +
           theirs->fileName);
    }
    JoinQualifiers(theirs->qualifiers, mine.qualifiers);
  }
}

// Classes of every source, each once, every class after its super class.
class TClassUnion {
 public:
  void Add(const TNamespaceSource& source) {
    for (const std::string& name : source.cimNamespace->GetClassNames(TCIMContext())) {
      TClassDeclaration declared =
          ReadClass(source.cimNamespace->GetClass(name, TCIMContext()), source.fileName, source.cimNamespace);
      const auto known = index.find(name);
      if (known != index.end()) {
        JoinClass(declared, classes[known->second]);
        continue;
      }
      index.emplace(name, classes.size());
      classes.push_back(std::move(declared));
    }
  }

  // Once every file is in: a super class joined from one file must not make the class its own
  // ancestor, and a property that one version declares on a class and another on its super
  // class is the super class's.
  void Settle() {
    for (TClassDeclaration& declared : classes) {
      const std::vector<const TClassDeclaration*> lineage = Lineage(declared.superClass);
      for (const TClassDeclaration* ancestor : lineage) {
        if (ancestor->name == declared.name) {
          throw TNamespaceFileError(declared.superClassFile + ": class " + Quoted(declared.name) + ": super class " +
                                    Quoted(declared.superClass) + " descends from it");
        }
      }
      auto& own = declared.declarations;
      for (auto at = own.begin(); at != own.end();) {
        const TDeclaration* inherited = nullptr;
        const TClassDeclaration* from = nullptr;
        for (const TClassDeclaration* ancestor : lineage) {
          for (const TDeclaration& declaration : ancestor->declarations) {
            if (declaration.name == at->name && inherited == nullptr) {
              inherited = &declaration;
              from = ancestor;
            }
          }
        }
        if (inherited == nullptr) {
          ++at;
          continue;
        }
        if (DeclarationText(*inherited) != DeclarationText(*at)) {
          throw TNamespaceFileError(at->fileName + ": class " + Quoted(declared.name) + ": property " +
                                    Quoted(at->name) + ": " + DeclarationText(*at) + ", but " + DeclarationText(*inherited) +
                                    " on " + Quoted(from->name) + " in " + inherited->fileName);
        }
        at = own.erase(at);
      }
    }
  }

  const std::vector<TClassDeclaration>& Classes() const { return classes; }

  // Every class after its super classes, which a super class joined from a later file may not be.
  std::vector<const TClassDeclaration*> InDefinitionOrder() const {
    std::vector<const TClassDeclaration*> ordered;
    std::unordered_set<std::string> placed;
    for (const TClassDeclaration& declared : classes) {
      const std::vector<const TClassDeclaration*> lineage = Lineage(declared.name);
      for (auto at = lineage.rbegin(); at != lineage.rend(); ++at) {
        if (placed.insert((*at)->name).second) ordered.push_back(*at);
      }
    }
    return ordered;
  }

  const TClassDeclaration* Find(const std::string& name) const {
    const auto found = index.find(name);
    return found == index.end() ? nullptr : &classes[found->second];
  }

  // The class and its super classes, the class first.
  std::vector<const TClassDeclaration*> Lineage(const std::string& name) const {
    std::vector<const TClassDeclaration*> lineage;
    for (const TClassDeclaration* declared = Find(name); declared != nullptr; declared = Find(declared->superClass)) {
      lineage.push_back(declared);
      // A class that is its own ancestor ends its lineage the second time it comes.
      if (declared->superClass.empty() || lineage.size() > classes.size()) break;
    }
    return lineage;
  }

  bool IsSystemClass(const std::string& name) const {
    for (const TClassDeclaration* declared : Lineage(name)) {
      if (declared->name == NMachineScope::SystemClass) return true;
    }
    return false;
  }

  bool Declares(const std::string& className, const std::string& property) const {
    for (const TClassDeclaration* declared : Lineage(className)) {
      for (const TDeclaration& declaration : declared->declarations) {
        if (declaration.name == property) return true;
      }
    }
    return false;
  }

  // True when the class or one of its super classes has a key.
  bool HasKeys(const std::string& className) const {
    for (const TClassDeclaration* declared : Lineage(className)) {
      for (const TDeclaration& declaration : declared->declarations) {
        if (declaration.isKey) return true;
      }
    }
    return false;
  }

 private:
  std::vector<TClassDeclaration> classes;
  std::unordered_map<std::string, std::size_t> index;
};

}  // namespace

std::vector<std::string> MergedMachineNames(const std::vector<TNamespaceSource>& sources) {
  std::vector<std::string> names;
  std::map<std::string, std::size_t> uses;
  for (const TNamespaceSource& source : sources) {
    names.push_back(MachineNameOf(source));
    ++uses[names.back()];
  }
  std::map<std::string, std::size_t> labelled;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (uses[names[i]] > 1) ++labelled[names[i] + " (" + BaseName(sources[i].fileName) + ")"];
  }
  // Files of one name in two folders are told apart by their whole paths.
  std::map<std::string, std::size_t> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (uses[names[i]] < 2) continue;
    const std::string byName = names[i] + " (" + BaseName(sources[i].fileName) + ")";
    names[i] = labelled[byName] > 1 ? names[i] + " (" + sources[i].fileName + ")" : byName;
    if (++taken[names[i]] > 1) throw TNamespaceFileError(sources[i].fileName + ": the same file is given twice");
  }
  return names;
}

namespace {

class TMerge {
 public:
  TMerge(const std::vector<TNamespaceSource>& mergeSources)
      : sources(mergeSources), builder(mergeSources.front().cimNamespace->GetName(TCIMContext())) {}

  PCIMNamespace Run() {
    for (const TNamespaceSource& source : sources) {
      classUnion.Add(source);
      for (const std::string& name : source.cimNamespace->GetClassNames(TCIMContext())) {
        if (!source.cimNamespace->GetInstances(name, TCIMContext()).empty()) classesWithInstances.insert(name);
      }
    }
    classUnion.Settle();
    // A machine that could not be collected stands for itself; it is of no version.
    for (const TNamespaceSource& source : sources) {
      const bool failed = static_cast<bool>(source.cimNamespace->GetClass(NFleetRecords::FailureClass, TCIMContext()));
      versionDifferences.push_back(failed ? std::vector<std::string>() : SchemaDifferences(source.cimNamespace));
      anyOtherVersion = anyOtherVersion || !versionDifferences.back().empty();
    }
    for (const TClassDeclaration* declared : classUnion.InDefinitionOrder()) DefineClass(*declared);
    const std::vector<std::string> machines = MergedMachineNames(sources);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      try {
        AddMachine(sources[i], machines[i], versionDifferences[i]);
      } catch (const std::invalid_argument& failure) {
        throw TNamespaceFileError(sources[i].fileName + ": " + failure.what());
      }
    }
    return builder.Build();
  }

 private:
  void DefineClass(const TClassDeclaration& declared) {
    TNamespaceBuilder::TClassBuilder classBuilder = declared.isAssociation
                                                        ? builder.DefineAssociation(declared.name, declared.superClass)
                                                        : builder.DefineClass(declared.name, declared.superClass);
    for (const auto& [name, value] : declared.qualifiers) classBuilder.Qualifier(name, value);
    // The system of a machine from another version says how its namespace differs.
    if (anyOtherVersion && declared.name == NMachineScope::SystemClass && !declared.isAssociation &&
        !classUnion.Declares(declared.name, NFleetRecords::SchemaDifferences)) {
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
    const bool ancestorKeys = !declared.superClass.empty() && classUnion.HasKeys(declared.superClass);
    const bool asKeys = classUnion.HasKeys(declared.name);
    if (ancestorKeys || (!asKeys && classesWithInstances.count(declared.name) == 0)) return;
    auto add = [&](const char* name, const char* propagatedFrom) {
      if (classUnion.Declares(declared.name, name)) return;
      scopedClasses[declared.name].insert(name);
      if (asKeys) {
        classBuilder.Key(name, TCIMValue::TType::String);
      } else {
        classBuilder.Property(name, TCIMValue::TType::String);
      }
      classBuilder.PropertyQualifier(NMachineScope::AddedQualifier, TCIMValue::Boolean(true));
      if (propagatedFrom != nullptr) classBuilder.PropertyQualifier("Propagated", TCIMValue::String(propagatedFrom));
    };
    if (!classUnion.IsSystemClass(declared.name)) {
      add(NMachineScope::SystemCreationClassName, "CIM_System.CreationClassName");
      add(NMachineScope::SystemName, "CIM_System.Name");
    }
    add(NMachineScope::CreationClassName, nullptr);
  }

  // True when a super class of declared carries the scope already.
  bool ScopedAbove(const TClassDeclaration& declared) const {
    for (const TClassDeclaration* ancestor : classUnion.Lineage(declared.superClass)) {
      if (scopedClasses.count(ancestor->name) != 0) return true;
    }
    return false;
  }

  // True when instances of the class have the property: declared by a file or added here.
  bool Carries(const std::string& className, const std::string& property) const {
    if (classUnion.Declares(className, property)) return true;
    for (const TClassDeclaration* declared : classUnion.Lineage(className)) {
      const auto scoped = scopedClasses.find(declared->name);
      if (scoped != scopedClasses.end() && scoped->second.count(property) != 0) return true;
    }
    return false;
  }

  void AddMachine(const TNamespaceSource& source, const std::string& machine,
                  const std::vector<std::string>& differences) {
    const PCIMNamespace& cimNamespace = source.cimNamespace;
    const std::vector<std::string> classNames = cimNamespace->GetClassNames(TCIMContext());
    std::unordered_map<std::string, std::string> mergedPaths;
    bool systemSeen = false;
    for (const std::string& className : classNames) {
      if (classUnion.Find(className)->isAssociation) continue;
      // The first instance of the system class names the machine (MachineNameOf).
      const bool isSystemClass = className == NMachineScope::SystemClass && classUnion.Declares(className, "Name");
      for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
        const bool ownsName = isSystemClass && !systemSeen;
        TNamespaceBuilder::TPropertyValues values;
        for (const PCIMProperty& property : instance->GetProperties(TCIMContext())) {
          const std::string& name = property->GetName(TCIMContext());
          if (IsScopeProperty(name) || (ownsName && name == "Name")) continue;
          values.emplace_back(name, property->GetValue(TCIMContext()));
        }
        if (ownsName) {
          // The machine's own system carries the name the merge gave the machine.
          values.emplace_back("Name", TCIMValue::String(machine));
          if (differences.size() > 0 && describesVersions) {
            std::vector<TCIMValue> texts(differences.begin(), differences.end());
            values.emplace_back(NFleetRecords::SchemaDifferences, TCIMValue::Array(TCIMValue::TType::String, texts));
          }
        }
        systemSeen = systemSeen || isSystemClass;
        // A system carries them too where a super class it shares with the devices has them.
        if (Carries(className, NMachineScope::SystemCreationClassName)) {
          values.emplace_back(NMachineScope::SystemCreationClassName, TCIMValue::String(NMachineScope::SystemClass));
        }
        if (Carries(className, NMachineScope::SystemName)) {
          values.emplace_back(NMachineScope::SystemName, TCIMValue::String(machine));
        }
        if (Carries(className, NMachineScope::CreationClassName)) {
          values.emplace_back(NMachineScope::CreationClassName, TCIMValue::String(className));
        }
        mergedPaths.emplace(instance->GetObjectPath(TCIMContext()), builder.AddInstance(className, values));
      }
    }
    for (const std::string& className : classNames) {
      if (classUnion.Find(className)->isAssociation) AddAssociations(cimNamespace, className, mergedPaths);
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
      TNamespaceBuilder::TPropertyValues values;
      for (const PCIMProperty& property : association->GetProperties(TCIMContext())) {
        const TCIMValue value = property->GetValue(TCIMContext());
        if (property->GetType(TCIMContext()) != TCIMValue::TType::Reference) {
          values.emplace_back(property->GetName(TCIMContext()), value);
          continue;
        }
        const auto merged = mergedPaths.find(value.GetText());
        if (merged == mergedPaths.end()) {
          throw std::invalid_argument("association " + Quoted(association->GetObjectPath(TCIMContext())) +
                                      " links an instance of another machine");
        }
        ends.push_back(merged->second);
      }
      if (ends.size() != 2) {
        throw std::invalid_argument("association " + Quoted(association->GetObjectPath(TCIMContext())) +
                                    " does not link two instances");
      }
      builder.Associate(className, ends[0], ends[1], values);
    }
  }

  const std::vector<TNamespaceSource>& sources;
  TClassUnion classUnion;
  std::unordered_set<std::string> classesWithInstances;
  // The classes the merge gave scope properties, with the ones each was given.
  std::unordered_map<std::string, std::unordered_set<std::string>> scopedClasses;
  std::vector<std::vector<std::string>> versionDifferences;  // per source
  bool anyOtherVersion = false;
  bool describesVersions = false;  // the system class declares SchemaDifferences
  TNamespaceBuilder builder;
};

}  // namespace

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
  return TMerge(sources).Run();
}

}  // namespace NCimreport
