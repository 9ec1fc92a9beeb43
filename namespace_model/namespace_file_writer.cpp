// Writes a namespace in the namespace file format, so that reading it back gives the same model.
// Strings that are not UTF-8 are written with their stray bytes as "\xNN", so that the file
// is always JSON. The text is written as it goes, never held as a document: a document's parts
// would take several times the text's memory, and freeing them when memory runs out may itself
// need memory.
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "namespace_model/json_text.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_types.h"
#include "text_rules/terminal_text.h"

namespace NCimreport {

namespace {

using NNamespaceFile::TJson;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// ICIMClass lists no qualifier names, so the class qualifiers written are these.
const char* const classQualifierNames[] = {"Description", "DisplayName"};

// Writes one value at the place the writer stands at: after a key, or as an array's next element.
// An array calls this again for each element, so every element is written by its own type, and an
// empty array comes out as an array with nothing in it.
void WriteValue(TJsonText& out, const TCIMValue& value) {
  if (value.IsArray()) {
    out.BeginArray();
    for (const TCIMValue& element : value.GetElements()) WriteValue(out, element);
    out.End();
    return;
  }
  switch (value.GetType()) {
    case TCIMValue::TType::Null: out.Scalar(TJson()); return;
    case TCIMValue::TType::Boolean: out.Scalar(value.GetBoolean()); return;
    case TCIMValue::TType::SignedInteger: out.Scalar(value.GetSigned()); return;
    case TCIMValue::TType::UnsignedInteger: out.Scalar(value.GetUnsigned()); return;
    case TCIMValue::TType::Real: out.Scalar(value.GetReal()); return;
    // All three are plain JSON strings here. For a property, what tells a datetime from a string
    // on reading is the "type" that WriteProperty puts in the class entry.
    case TCIMValue::TType::String:
    case TCIMValue::TType::DateTime:
    case TCIMValue::TType::Reference: out.String(NCoreText::EscapeInvalidUtf8(value.GetText())); return;
  }
  // Every named type has returned above. A value must still be written here, since the key before
  // it is already in the text.
  out.Scalar(TJson());
}

// The "qualifiers" member, left out when there are none.
void WriteQualifiers(TJsonText& out, const std::vector<std::pair<std::string, TCIMValue>>& qualifiers) {
  if (qualifiers.empty()) return;
  out.Key("qualifiers");
  out.BeginObject();
  for (const auto& qualifier : qualifiers) {
    out.Key(qualifier.first);
    WriteValue(out, qualifier.second);
  }
  out.End();
}

// Writes one declaration as an object of the class's "properties" array. The flags "array" and
// "key" are written only when true, so a missing one stands for false. A reference gets its
// "referenceClass" in their place.
void WriteProperty(TJsonText& out, const NORXNXA20::ICIMPropertyDecl& declaration) {
  out.BeginObject();
  out.Member("name", declaration.GetPropertyName(TCIMContext()));
  out.Member("type", FileTypeName(declaration.GetType(TCIMContext())));
  if (declaration.GetType(TCIMContext()) == TCIMValue::TType::Reference) {
    out.Member("referenceClass", declaration.GetReferenceClass(TCIMContext()));
  } else {
    if (declaration.IsArray(TCIMContext())) {
      out.Member("array", true);
    }
    if (declaration.IsKey(TCIMContext())) {
      out.Member("key", true);
    }
  }
  // Gathered before anything is written, because WriteQualifiers must know whether there are any
  // before it puts down the key.
  std::vector<std::pair<std::string, TCIMValue>> qualifiers;
  for (const std::string& name : declaration.GetQualifierNames(TCIMContext())) {
    qualifiers.emplace_back(name, declaration.GetQualifier(name, TCIMContext()));
  }
  WriteQualifiers(out, qualifiers);
  out.End();
}

// Writes one class entry. The optional members are put in only when they say something: a class
// without a super class, qualifiers or declarations of its own, and which is no association, is
// just its "name".
void WriteClass(TJsonText& out, const NORXNXA20::ICIMClass& cimClass) {
  const std::string& name = cimClass.GetClassName(TCIMContext());
  out.BeginObject();
  out.Member("name", name);
  const std::string& superClass = cimClass.GetSuperClassName(TCIMContext());
  if (!superClass.empty()) {
    out.Member("superClass", superClass);
  }
  if (cimClass.IsAssociation(TCIMContext())) {
    out.Member("association", true);
  }
  std::vector<std::pair<std::string, TCIMValue>> qualifiers;
  for (const char* qualifier : classQualifierNames) {
    TCIMValue value = cimClass.GetQualifier(qualifier, TCIMContext());
    // A null value is taken as the class not having that qualifier, so no null is written for it.
    if (!value.IsNull()) qualifiers.emplace_back(qualifier, std::move(value));
  }
  WriteQualifiers(out, qualifiers);
  // Inherited declarations belong to the super class's entry.
  std::vector<NORXNXA20::PCIMPropertyDecl> own;
  for (const NORXNXA20::PCIMPropertyDecl& declaration : cimClass.GetPropertyDecls(TCIMContext())) {
    // The class a declaration came from is compared with this class's name. The matches are
    // collected first, so that a class that only inherits gets no "properties" member instead of
    // an empty array.
    if (declaration->GetClassOrigin(TCIMContext()) == name) own.push_back(declaration);
  }
  if (!own.empty()) {
    out.Key("properties");
    out.BeginArray();
    for (const NORXNXA20::PCIMPropertyDecl& declaration : own) WriteProperty(out, *declaration);
    out.End();
  }
  out.End();
}

// The "properties" member of an instance, left out when it has none to write.
void WriteProperties(TJsonText& out, const NORXNXA20::ICIMInstance& instance, bool skipReferences) {
  // Set once the object has been opened, which waits for the first property that is not skipped.
  // An association with nothing but its references therefore writes no member, and End is called
  // only for an object that was begun.
  bool any = false;
  for (const NORXNXA20::PCIMProperty& property : instance.GetProperties(TCIMContext())) {
    if (skipReferences && property->GetType(TCIMContext()) == TCIMValue::TType::Reference) continue;
    if (!any) {
      out.Key("properties");
      out.BeginObject();
      any = true;
    }
    out.Key(NCoreText::EscapeInvalidUtf8(property->GetName(TCIMContext())));
    WriteValue(out, property->GetValue(TCIMContext()));
  }
  if (any) out.End();
}

}  // namespace

// Builds the whole text in three passes whose order matters: the classes are written and sorted by
// kind, the instances get their ids, and the associations then name their ends by those ids.
// Throws std::runtime_error when an end has no id.
std::string FormatNamespaceText(const NORXNXA20::ICIMNamespace& cimNamespace) {
  std::string text;
  TJsonText out(text);
  out.BeginObject();
  out.Member("namespace", cimNamespace.GetName(TCIMContext()));
  const std::vector<std::string> classNames = cimNamespace.GetClassNames(TCIMContext());
  std::vector<NORXNXA20::PCIMClass> plainClasses;
  std::vector<NORXNXA20::PCIMClass> associationClasses;

  out.Key("classes");
  out.BeginArray();
  for (const std::string& className : classNames) {
    NORXNXA20::PCIMClass cimClass = cimNamespace.GetClass(className, TCIMContext());
    WriteClass(out, *cimClass);
    (cimClass->IsAssociation(TCIMContext()) ? associationClasses : plainClasses).push_back(cimClass);
  }
  out.End();

  // From an instance's object path to the id written for it. Filled by the instances pass and read
  // by the associations pass, so the instances must come first.
  std::unordered_map<std::string, std::string> idsByPath;
  out.Key("instances");
  out.BeginArray();
  for (const NORXNXA20::PCIMClass& cimClass : plainClasses) {
    const std::string& className = cimClass->GetClassName(TCIMContext());
    // Starts again for each class and is raised before use: the first two instances of a class
    // CIM_Fan become "CIM_Fan#1" and "CIM_Fan#2".
    std::size_t number = 0;
    for (const NORXNXA20::PCIMInstance& instance : cimNamespace.GetInstances(className, TCIMContext())) {
      std::string id = className + "#" + std::to_string(++number);
      out.BeginObject();
      out.Member("id", id);
      out.Member("class", className);
      WriteProperties(out, *instance, false);
      out.End();
      // The id is moved away here, so this has to stay after the line that writes it.
      idsByPath.emplace(instance->GetObjectPath(TCIMContext()), std::move(id));
    }
  }
  out.End();

  out.Key("associations");
  out.BeginArray();
  for (const NORXNXA20::PCIMClass& cimClass : associationClasses) {
    const std::string& className = cimClass->GetClassName(TCIMContext());
    // The reference properties in the order the class declares them. Every association of the
    // class lists its "ends" in this one order, whatever order its own properties have.
    std::vector<std::string> references;
    for (const NORXNXA20::PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      if (declaration->GetType(TCIMContext()) == TCIMValue::TType::Reference) {
        references.push_back(declaration->GetPropertyName(TCIMContext()));
      }
    }
    for (const NORXNXA20::PCIMInstance& instance : cimNamespace.GetInstances(className, TCIMContext())) {
      out.BeginObject();
      out.Member("class", className);
      out.Key("ends");
      out.BeginArray();
      for (const std::string& reference : references) {
        // The reference's text is the key of the lookup, so it must equal the object path of the
        // instance exactly.
        std::string path = instance->GetPropertyValue(reference, TCIMContext()).ToString();
        auto id = idsByPath.find(path);
        // Only instances of plain classes were given ids, so an association that links another
        // association is refused here as well. Without an id there would be nothing to write for
        // that end.
        if (id == idsByPath.end()) {
          throw std::runtime_error("association " + instance->GetObjectPath(TCIMContext()) +
                                   " links " + path + ", which is no instance of the namespace");
        }
        out.String(id->second);
      }
      out.End();
      // The references are left out, since "ends" has told them already.
      WriteProperties(out, *instance, true);
      out.End();
    }
  }
  out.End();
  // Closes the outermost object, after the line above has closed the "associations" array. Each
  // Begin needs its End before the text is whole.
  out.End();
  text += '\n';
  return text;
}

}  // namespace NCimreport
