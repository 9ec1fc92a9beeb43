// TNamespaceBuilderState: the namespace under construction and what the builder checks against.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/cim_value.h"
#include "memory_namespace.h"
#include "platform/nxacore/cim_model.h"

namespace NORXNXA20 {

class TNamespaceBuilderState {
 public:
  explicit TNamespaceBuilderState(std::string name);
  // Starts with the classes of classesOf, which must be a namespace a builder made; they are
  // shared and take no more declarations or qualifiers.
  TNamespaceBuilderState(std::string name, const PCIMNamespace& classesOf);

  // Every operation checks everything before it changes anything, and throws
  // std::invalid_argument naming the offending item.
  void DefineClass(const std::string& name, const std::string& superClass, bool isAssociation);
  void SetClassQualifier(const std::string& className, const std::string& name, TCIMValue value);
  void DeclareProperty(const std::string& className, const std::string& name, TCIMValue::TType type,
                       bool isArray, bool isKey, const std::string& referencedClass);
  void SetPropertyQualifier(const std::string& className, const std::string& name, TCIMValue value);
  // The values are taken.
  std::string AddInstance(const std::string& className, TNamespaceBuilder::TPropertyValues properties);
  TNamespaceBuilder::TReadyInstance Ready(const std::string& className,
                                          TNamespaceBuilder::TPropertyValues&& properties) const;
  std::string AddReady(TNamespaceBuilder::TReadyInstance&& ready);
  std::string Associate(const std::string& associationClass, const std::string& firstPath,
                        const std::string& secondPath,
                        const TNamespaceBuilder::TPropertyValues& properties);
  bool HasClass(const std::string& name) const;
  PCIMClass ShareClass(const std::string& name);
  void AdoptClass(const PCIMClass& sharedClass);
  void RequireClass(const std::string& name) const;
  PCIMNamespace Build();

 private:
  TMemoryClass& FindClass(const std::string& name) const;
  // The values of an instance of the class checked against their declarations (and, with
  // checkReferences, their references against the instances here), in declaration order.
  std::vector<std::pair<std::size_t, TCIMValue>> CheckedValues(const TMemoryClass& memoryClass,
                                                               TNamespaceBuilder::TPropertyValues& properties,
                                                               bool checkReferences) const;
  // Refuses a reference, of a property of an instance of className, to a missing instance or to
  // one of another class.
  void CheckReference(const std::string& className, const TMemoryPropertyDecl& declaration,
                      const TCIMValue& value) const;
  // The path of the instance of the values where its class has keys; empty where it has none.
  static std::string KeyedPath(const TMemoryClass& memoryClass,
                               const std::vector<std::pair<std::size_t, TCIMValue>>& values);
  // An instance of the class with the values checked, its path keyed where the class has keys.
  boost::shared_ptr<TMemoryInstance> MakeInstance(const boost::shared_ptr<TMemoryClass>& memoryClass,
                                                  TNamespaceBuilder::TPropertyValues& properties,
                                                  bool checkReferences) const;
  // Adds the instance, numbered first where its class has no keys; refuses a path taken.
  std::string Insert(const boost::shared_ptr<TMemoryInstance>& instance);
  // FindClass of a class about to take a declaration or a qualifier: none of the shared ones.
  TMemoryClass& FindOwnClass(const std::string& name) const;

  std::string namespaceName;
  boost::shared_ptr<TMemoryNamespace> model;
  std::unordered_map<std::string, std::string> lastDeclaredProperty;
  // A class's declarations are copied into its subclasses when they are defined, so a class
  // with subclasses takes no more declarations.
  std::unordered_set<std::string> classesWithSubclasses;
  std::unordered_map<std::string, std::uint64_t> keylessInstanceCounts;
  // The classes taken from another namespace, which other namespaces share.
  std::unordered_set<std::string> sharedClasses;
};

}  // namespace NORXNXA20
