// TMemoryClass: an in-memory class with its inherited and own property declarations.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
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

  // Starts with the declarations of superClass (shared with it), which may be null.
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

  std::size_t FindDeclaration(const std::string& propertyName) const;  // NoDeclaration when absent
  const PDecl& DeclarationAt(std::size_t index) const { return declarations[index]; }
  std::size_t DeclarationCount() const { return declarations.size(); }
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
  std::vector<PDecl> declarations;
  std::unordered_map<std::string, std::size_t> declarationIndex;
  std::vector<std::size_t> keyIndices;
  std::vector<std::size_t> referenceIndices;
};

}  // namespace NORXNXA20
