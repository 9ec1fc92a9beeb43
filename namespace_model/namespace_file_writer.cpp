// Writes a namespace in the namespace file format, so that reading it back gives the same model.
// Strings that are not UTF-8 are written with their stray bytes as "\xNN", so that the file
// is always JSON.
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_types.h"
#include "text_rules/terminal_text.h"

namespace NCimreport {

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using TJson = nlohmann::ordered_json;

// ICIMClass lists no qualifier names, so the class qualifiers written are these.
const char* const classQualifierNames[] = {"Description", "DisplayName"};

TJson ValueToJson(const TCIMValue& value) {
  if (value.IsArray()) {
    TJson elements = TJson::array();
    for (const TCIMValue& element : value.GetElements()) elements.push_back(ValueToJson(element));
    return elements;
  }
  switch (value.GetType()) {
    case TCIMValue::TType::Null: return TJson();
    case TCIMValue::TType::Boolean: return value.GetBoolean();
    case TCIMValue::TType::SignedInteger: return value.GetSigned();
    case TCIMValue::TType::UnsignedInteger: return value.GetUnsigned();
    case TCIMValue::TType::Real: return value.GetReal();
    case TCIMValue::TType::String:
    case TCIMValue::TType::DateTime:
    case TCIMValue::TType::Reference: return NCoreText::EscapeInvalidUtf8(value.GetText());
  }
  return TJson();
}

TJson PropertyToJson(const NORXNXA20::ICIMPropertyDecl& declaration) {
  TJson property = TJson::object();
  property["name"] = declaration.GetPropertyName(TCIMContext());
  property["type"] = FileTypeName(declaration.GetType(TCIMContext()));
  if (declaration.GetType(TCIMContext()) == TCIMValue::TType::Reference) {
    property["referenceClass"] = declaration.GetReferenceClass(TCIMContext());
  } else {
    if (declaration.IsArray(TCIMContext())) property["array"] = true;
    if (declaration.IsKey(TCIMContext())) property["key"] = true;
  }
  TJson qualifiers = TJson::object();
  for (const std::string& name : declaration.GetQualifierNames(TCIMContext())) {
    qualifiers[name] = ValueToJson(declaration.GetQualifier(name, TCIMContext()));
  }
  if (!qualifiers.empty()) property["qualifiers"] = qualifiers;
  return property;
}

TJson ClassToJson(const NORXNXA20::ICIMClass& cimClass) {
  const std::string& name = cimClass.GetClassName(TCIMContext());
  TJson entry = TJson::object();
  entry["name"] = name;
  const std::string& superClass = cimClass.GetSuperClassName(TCIMContext());
  if (!superClass.empty()) entry["superClass"] = superClass;
  if (cimClass.IsAssociation(TCIMContext())) entry["association"] = true;
  TJson qualifiers = TJson::object();
  for (const char* qualifier : classQualifierNames) {
    TCIMValue value = cimClass.GetQualifier(qualifier, TCIMContext());
    if (!value.IsNull()) qualifiers[qualifier] = ValueToJson(value);
  }
  if (!qualifiers.empty()) entry["qualifiers"] = qualifiers;
  TJson properties = TJson::array();
  // Inherited declarations belong to the super class's entry.
  for (const NORXNXA20::PCIMPropertyDecl& declaration : cimClass.GetPropertyDecls(TCIMContext())) {
    if (declaration->GetClassOrigin(TCIMContext()) == name) properties.push_back(PropertyToJson(*declaration));
  }
  if (!properties.empty()) entry["properties"] = properties;
  return entry;
}

TJson PropertiesToJson(const NORXNXA20::ICIMInstance& instance, bool skipReferences) {
  TJson properties = TJson::object();
  for (const NORXNXA20::PCIMProperty& property : instance.GetProperties(TCIMContext())) {
    if (skipReferences && property->GetType(TCIMContext()) == TCIMValue::TType::Reference) continue;
    properties[NCoreText::EscapeInvalidUtf8(property->GetName(TCIMContext()))] = ValueToJson(property->GetValue(TCIMContext()));
  }
  return properties;
}

}  // namespace

std::string FormatNamespaceText(const NORXNXA20::ICIMNamespace& cimNamespace) {
  TJson document = TJson::object();
  document["namespace"] = cimNamespace.GetName(TCIMContext());
  TJson classes = TJson::array();
  TJson instances = TJson::array();
  TJson associations = TJson::array();
  std::unordered_map<std::string, std::string> idsByPath;
  std::vector<NORXNXA20::PCIMClass> associationClasses;

  for (const std::string& className : cimNamespace.GetClassNames(TCIMContext())) {
    NORXNXA20::PCIMClass cimClass = cimNamespace.GetClass(className, TCIMContext());
    classes.push_back(ClassToJson(*cimClass));
    if (cimClass->IsAssociation(TCIMContext())) {
      associationClasses.push_back(cimClass);
      continue;
    }
    std::size_t number = 0;
    for (const NORXNXA20::PCIMInstance& instance : cimNamespace.GetInstances(className, TCIMContext())) {
      std::string id = className + "#" + std::to_string(++number);
      idsByPath.emplace(instance->GetObjectPath(TCIMContext()), id);
      TJson entry = TJson::object();
      entry["id"] = id;
      entry["class"] = className;
      TJson properties = PropertiesToJson(*instance, false);
      if (!properties.empty()) entry["properties"] = properties;
      instances.push_back(entry);
    }
  }

  for (const NORXNXA20::PCIMClass& cimClass : associationClasses) {
    const std::string& className = cimClass->GetClassName(TCIMContext());
    std::vector<std::string> references;
    for (const NORXNXA20::PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      if (declaration->GetType(TCIMContext()) == TCIMValue::TType::Reference) {
        references.push_back(declaration->GetPropertyName(TCIMContext()));
      }
    }
    for (const NORXNXA20::PCIMInstance& instance : cimNamespace.GetInstances(className, TCIMContext())) {
      TJson ends = TJson::array();
      for (const std::string& reference : references) {
        std::string path = instance->GetPropertyValue(reference, TCIMContext()).ToString();
        auto id = idsByPath.find(path);
        if (id == idsByPath.end()) {
          throw std::runtime_error("association " + instance->GetObjectPath(TCIMContext()) +
                                   " links " + path + ", which is no instance of the namespace");
        }
        ends.push_back(id->second);
      }
      TJson entry = TJson::object();
      entry["class"] = className;
      entry["ends"] = ends;
      TJson properties = PropertiesToJson(*instance, true);
      if (!properties.empty()) entry["properties"] = properties;
      associations.push_back(entry);
    }
  }

  document["classes"] = classes;
  document["instances"] = instances;
  document["associations"] = associations;
  return document.dump(2) + "\n";
}

}  // namespace NCimreport
