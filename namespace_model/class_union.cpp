// The classes of a fleet's namespaces joined into one declaration each, as the merge defines them.
#include "namespace_model/class_union.h"


#include <boost/make_shared.hpp>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_types.h"

namespace NCimreport {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The class qualifiers the object model lets a reader ask for by name.
const char* const classQualifierNames[] = {"DisplayName", "Description"};

typedef std::vector<std::pair<std::string, TCIMValue>> TQualifiers;

std::string QualifierText(const TCIMValue& value) { return value.IsNull() ? "none" : Quoted(value.ToString()); }

std::string DeclarationText(const TDeclaration& declaration) {
  std::string text = FileTypeName(declaration.type);
  if (declaration.isArray) text += " array";
  if (declaration.isKey) text += " key";
  if (!declaration.referenceClass.empty()) text += " to " + declaration.referenceClass;
  return text;
}

// DeclarationText(a) == DeclarationText(b), told without making either text where the parts agree.
bool SameDeclaration(const TDeclaration& a, const TDeclaration& b) {
  if (a.type == b.type && a.isArray == b.isArray && a.isKey == b.isKey && a.referenceClass == b.referenceClass) {
    return true;
  }
  return DeclarationText(a) == DeclarationText(b);
}

TClassDeclaration ReadClass(const PCIMClass& cimClass, const std::string& fileName, const PSuperClasses& superClasses) {
  TClassDeclaration declared;
  declared.name = cimClass->GetClassName(TCIMContext());
  declared.superClass = cimClass->GetSuperClassName(TCIMContext());
  declared.isAssociation = cimClass->IsAssociation(TCIMContext());
  declared.superClasses = superClasses;
  declared.fileName = fileName;
  declared.superClassFile = fileName;
  for (const char* name : classQualifierNames) {
    TCIMValue value = cimClass->GetQualifier(name, TCIMContext());
    if (!value.IsNull()) declared.qualifiers.emplace_back(name, std::move(value));
  }
  const std::vector<PCIMPropertyDecl> decls = cimClass->GetPropertyDecls(TCIMContext());
  declared.declarations.reserve(decls.size());
  for (const PCIMPropertyDecl& decl : decls) {
    if (decl->GetClassOrigin(TCIMContext()) != declared.name) continue;
    TDeclaration declaration{decl->GetPropertyName(TCIMContext()), decl->GetType(TCIMContext()),
                             decl->IsArray(TCIMContext()), decl->IsKey(TCIMContext()),
                             decl->GetReferenceClass(TCIMContext()), {}, fileName};
    const std::vector<std::string> qualifierNames = decl->GetQualifierNames(TCIMContext());
    declaration.qualifiers.reserve(qualifierNames.size());
    for (const std::string& name : qualifierNames) {
      declaration.qualifiers.emplace_back(name, decl->GetQualifier(name, TCIMContext()));
    }
    declared.declarations.push_back(std::move(declaration));
  }
  return declared;
}

// The qualifier's value, as it is kept; a null one when there is none.
const TCIMValue& FindQualifier(const TQualifiers& qualifiers, const std::string& name) {
  static const TCIMValue none;
  for (const auto& [qualifierName, value] : qualifiers) {
    if (qualifierName == name) return value;
  }
  return none;
}

TDeclaration* FindDeclaration(std::vector<TDeclaration>& declarations, const std::string& name) {
  for (TDeclaration& declaration : declarations) {
    if (declaration.name == name) return &declaration;
  }
  return nullptr;
}

// True when the class names ancestor among its super classes in its own file.
bool DescendsFrom(const TSuperClasses& superClasses, std::string className, const std::string& ancestor) {
  // Bounded, in case a namespace names a class its own ancestor.
  for (int depth = 0; depth < 64 && !className.empty(); ++depth) {
    if (className == ancestor) return true;
    const auto found = superClasses.find(className);
    if (found == superClasses.end()) return false;
    className = found->second;
  }
  return false;
}

// The qualifiers of theirs that mine lacks, added; where both have one, mine stays. Returns how
// many were added.
std::size_t JoinQualifiers(TQualifiers& mine, const TQualifiers& theirs) {
  std::size_t added = 0;
  for (const auto& [name, value] : theirs) {
    if (!FindQualifier(mine, name).IsNull()) continue;
    mine.emplace_back(name, value);
    ++added;
  }
  return added;
}

// Joins the class as one file declares it (declared) into the class as known, as namespaces of
// two versions of the collector differ: a property only one declares, a qualifier only one
// has, a super class only one names (or one between the other's and the class) are taken.
// Throws where they cannot both hold: a property of another type, array, key or reference
// class, or in another unit; another kind of class; unrelated super classes; an association
// with a reference the other does not have. Returns how many things it took.
std::size_t JoinClass(const TClassDeclaration& declared, TClassDeclaration& known) {
  std::size_t taken = 0;
  // The place is made only for a refusal: most classes join.
  auto fail = [&](const std::string& what) {
    throw TNamespaceFileError(declared.fileName + ": class " + Quoted(declared.name) + ": " + what);
  };
  if (declared.isAssociation != known.isAssociation) {
    fail(std::string(declared.isAssociation ? "an association" : "not an association") + ", but " +
         (known.isAssociation ? "an association" : "not an association") + " in " + known.fileName);
  }
  if (declared.superClass != known.superClass && !declared.superClass.empty() &&
      !DescendsFrom(*known.superClasses, known.superClass, declared.superClass)) {
    if (!known.superClass.empty() && !DescendsFrom(*declared.superClasses, declared.superClass, known.superClass)) {
      fail("super class " + Quoted(declared.superClass) + ", but " + Quoted(known.superClass) + " in " + known.fileName);
    }
    known.superClass = declared.superClass;
    known.superClassFile = declared.fileName;
    ++taken;
  }
  taken += JoinQualifiers(known.qualifiers, declared.qualifiers);
  for (const TDeclaration& mine : declared.declarations) {
    TDeclaration* theirs = FindDeclaration(known.declarations, mine.name);
    if (theirs == nullptr) {
      // An association's references are its ends: one more would link other instances.
      if (known.isAssociation && mine.type == TCIMValue::TType::Reference) {
        fail("reference " + Quoted(mine.name) + ", which the association does not have in " + known.fileName);
      }
      known.declarations.push_back(mine);
      ++taken;
      continue;
    }
    const auto property = [&] { return "property " + Quoted(mine.name) + ": "; };
    if (!SameDeclaration(mine, *theirs)) {
      fail(property() + DeclarationText(mine) + ", but " + DeclarationText(*theirs) + " in " + theirs->fileName);
    }
    // A value in another unit would be shown as what it is not.
    const TCIMValue& unit = FindQualifier(mine.qualifiers, "PUnit");
    const TCIMValue& knownUnit = FindQualifier(theirs->qualifiers, "PUnit");
    if (!unit.IsNull() && !knownUnit.IsNull() && !(unit == knownUnit)) {
      fail(property() + "qualifier 'PUnit': " + QualifierText(unit) + ", but " + QualifierText(knownUnit) + " in " +
           theirs->fileName);
    }
    taken += JoinQualifiers(theirs->qualifiers, mine.qualifiers);
  }
  return taken;
}

}  // namespace

void TClassUnion::Add(const TNamespaceSource& source) {
  const std::vector<std::string> names = source.cimNamespace->GetClassNames(TCIMContext());
  std::vector<PCIMClass> read;
  read.reserve(names.size());
  for (const std::string& name : names) read.push_back(source.cimNamespace->GetClass(name, TCIMContext()));
  Add(source, names, read);
}

void TClassUnion::Add(const TNamespaceSource& source, const std::vector<std::string>& names,
                      const std::vector<PCIMClass>& read) {
  if (!lastJoined.empty() && read == lastJoined && names == lastJoinedNames) return;
  // A class object joined before, with nothing changed since, would join as it did then: it is
  // left out. Only a file with other classes is read further.
  bool allJoined = true;
  for (std::size_t i = 0; i < names.size() && allJoined; ++i) {
    const auto known = index.find(names[i]);
    allJoined = known != index.end() && classes[known->second].joinedAsItIs == read[i];
  }
  if (allJoined) {
    lastJoinedNames = names;
    lastJoined = read;
    return;
  }
  lastJoinedNames.clear();
  lastJoined.clear();
  // The file's lineage, shared by its classes, is all a later file's class is checked against.
  const boost::shared_ptr<TSuperClasses> superClasses = boost::make_shared<TSuperClasses>();
  for (std::size_t i = 0; i < names.size(); ++i) superClasses->emplace(names[i], read[i]->GetSuperClassName(TCIMContext()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const auto known = index.find(name);
    if (known != index.end() && classes[known->second].joinedAsItIs == read[i]) continue;
    TClassDeclaration declared = ReadClass(read[i], source.fileName, superClasses);
    if (known != index.end()) {
      TClassDeclaration& joined = classes[known->second];
      const std::size_t taken = JoinClass(declared, joined);
      changes += taken;
      joined.joinedAsItIs = taken == 0 ? read[i] : PCIMClass();
      continue;
    }
    ++changes;
    declared.joinedAsItIs = read[i];
    index.emplace(name, classes.size());
    classes.push_back(std::move(declared));
  }
}

void TClassUnion::Settle() {
  lastJoinedNames.clear();
  lastJoined.clear();
  for (TClassDeclaration& declared : classes) {
    declared.joinedAsItIs.reset();  // settled, a class is no longer as it was joined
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
      if (!SameDeclaration(*inherited, *at)) {
        throw TNamespaceFileError(at->fileName + ": class " + Quoted(declared.name) + ": property " +
                                  Quoted(at->name) + ": " + DeclarationText(*at) + ", but " + DeclarationText(*inherited) +
                                  " on " + Quoted(from->name) + " in " + inherited->fileName);
      }
      at = own.erase(at);
    }
  }
}

}  // namespace NCimreport
