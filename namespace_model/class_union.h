// The classes of a fleet's namespaces joined into one declaration each, as the merge defines them.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "namespace_model/namespace_merge.h"

namespace NCimreport {

typedef std::vector<std::pair<std::string, NORXNXA20::TCIMValue>> TQualifiers;
// Each class of one file and the super class it names there ("" for none).
typedef std::unordered_map<std::string, std::string> TSuperClasses;
typedef boost::shared_ptr<const TSuperClasses> PSuperClasses;

struct TDeclaration {
  std::string name;
  NORXNXA20::TCIMValue::TType type;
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
  PSuperClasses superClasses;              // that file's classes and their super classes
  // The class object joined last, while joining it again would change nothing: files that share
  // one class object (as the reader shares them) are joined once.
  NORXNXA20::PCIMClass joinedAsItIs;
};

std::string Quoted(const std::string& text);

// Classes of every source, each once, every class after its super class.
class TClassUnion {
 public:
  // The classes of the source's namespace, joined into those known. Throws TNamespaceFileError
  // where they cannot both hold, naming both files.
  void Add(const TNamespaceSource& source);
  // As above, of the names the source's namespace lists and its class of each, read already.
  void Add(const TNamespaceSource& source, const std::vector<std::string>& names,
           const std::vector<NORXNXA20::PCIMClass>& read);

  // Once every file is in: a super class joined from one file must not make the class its own
  // ancestor, and a property that one version declares on a class and another on its super
  // class is the super class's. Throws TNamespaceFileError.
  void Settle();

  // How many times Add has changed the classes known: a class, a property, a qualifier or a
  // super class taken.
  std::size_t Changes() const { return changes; }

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
  std::size_t changes = 0;
  // The names and classes of a source whose every class was joined as it is, nothing changed
  // since: the files of a fleet share their classes, and the next one is left out at a glance.
  std::vector<std::string> lastJoinedNames;
  std::vector<NORXNXA20::PCIMClass> lastJoined;
};

}  // namespace NCimreport
