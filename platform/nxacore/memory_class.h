// TMemoryClass: an in-memory class with its own property declarations and its super class's,
// which it shares rather than copies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "host/cim_objects.h"
#include "memory_property_decl.h"

namespace NORXNXA20 {

class TMemoryClass final : public ICIMClass {
 public:
  typedef boost::shared_ptr<TMemoryPropertyDecl> PDecl;
  static constexpr std::size_t NoDeclaration = static_cast<std::size_t>(-1);

  // The most super classes a class may have above it: far more than any schema uses, and few
  // enough that following a declaration up the chain costs next to nothing.
  static constexpr std::size_t maxSuperClasses = 64;

  // Inherits the declarations of superClass, which may be null and must take no more of its own.
  TMemoryClass(std::string name, boost::shared_ptr<const TMemoryClass> superClass, bool isAssociation);

  const std::string& GetSuperClassName(TCIMContext context) const override;
  std::vector<PCIMPropertyDecl> GetPropertyDecls(TCIMContext context) const override;
  PCIMPropertyDecl GetPropertyDecl(const std::string& propertyName, TCIMContext context) const override;
  TCIMValue GetQualifier(const std::string& qualifierName, TCIMContext context) const override;
  const std::string& GetClassName(TCIMContext context) const override;
  bool IsAssociation(TCIMContext context) const override;

  const std::string& Name() const { return name; }
  bool Association() const { return isAssociation; }
  // True when this class is className or derives from it.
  bool IsA(const std::string& className) const;

  const TMemoryClass* SuperClass() const { return superClass.get(); }  // null for a root class
  // The number of super classes above this one.
  std::size_t SuperClassCount() const { return superClassCount; }

  // Declarations are numbered from the root class down, the inherited ones first.
  std::size_t FindDeclaration(const std::string& propertyName) const;  // NoDeclaration when absent
  const PDecl& DeclarationAt(std::size_t index) const;
  std::size_t DeclarationCount() const { return inheritedCount + declarations.size(); }
  // Indices of the key declarations and of the reference declarations, in declaration order.
  const std::vector<std::size_t>& KeyIndices() const { return keyIndices; }
  const std::vector<std::size_t>& ReferenceIndices() const { return referenceIndices; }

  // Builder only, before the namespace is handed out.
  void AddDeclaration(PDecl declaration);
  void SetQualifier(const std::string& qualifierName, TCIMValue value);

 private:
  std::string name;
  std::string superClassName;
  boost::shared_ptr<const TMemoryClass> superClass;
  bool isAssociation;
  std::vector<std::pair<std::string, TCIMValue>> qualifiers;
  std::size_t superClassCount = 0;
  std::size_t inheritedCount = 0;
  // A slot of the index of the own declarations by name: the name's hash and the declaration's
  // index, NoDeclaration in a free slot.
  struct TSlot {
    std::size_t hash;
    std::size_t index;
  };
  std::size_t FindOwnDeclaration(std::string_view propertyName, std::size_t hash) const;
  void IndexDeclaration(std::size_t hash, std::size_t index);

  std::vector<PDecl> declarations;  // own ones only
  // Open addressing, at most half full: a name is hashed once for the whole chain of classes.
  std::vector<TSlot> declarationIndex;
  std::vector<std::size_t> keyIndices;        // inherited ones included
  std::vector<std::size_t> referenceIndices;  // at most two, inherited ones included
};

}  // namespace NORXNXA20
