// The reader of a namespace file's document: its classes, instances and associations.
#include "namespace_model/namespace_file_reader.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_types.h"
#include "platform/nxacore/cim_model.h"

namespace NCimreport::NNamespaceFile {

namespace {

using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;

// yyyymmddhhmmss.mmmmmmsutc for a point in time, ddddddddhhmmss.mmmmmm:000 for an interval;
// '*' stands for an unknown digit.
bool IsCIMDateTime(const std::string& text) {
  if (text.size() != 25 || text[14] != '.') return false;
  char sign = text[21];
  if (sign != '+' && sign != '-' && sign != ':') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 14 || i == 21) continue;
    char c = text[i];
    if ((c < '0' || c > '9') && c != '*') return false;
  }
  return true;
}

struct TFileProperty {
  TCIMValue::TType type;
  bool isArray;
  std::string referenceClass;
};

struct TFileClass {
  std::string superClass;
  bool isAssociation = false;
  std::unordered_map<std::string, TFileProperty> properties;
  std::vector<std::string> references;  // own reference properties in declaration order
};

struct TFileInstance {
  std::string path;
  std::string className;
  std::string pointer;
};

class TNamespaceFileReader {
 public:
  explicit TNamespaceFileReader(std::string source) : sourceName(std::move(source)) {}

  NORXNXA20::PCIMNamespace Read(const TJson& document) {
    ExpectKind(document, TJson::value_t::object, "");
    CheckMembers(document, "", {"namespace", "classes", "instances", "associations"});
    std::string name = "root/cimv2";
    if (document.contains("namespace")) name = Text(document, "namespace", "");
    builder = std::make_unique<TNamespaceBuilder>(name);
    ForEach(document, "classes", "", [this](const TJson& entry, const std::string& at) { ReadClass(entry, at); });
    ForEach(document, "instances", "", [this](const TJson& entry, const std::string& at) { ReadInstance(entry, at); });
    ForEach(document, "associations", "",
            [this](const TJson& entry, const std::string& at) { ReadAssociation(entry, at); });
    return builder->Build();
  }

 private:
  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
    // The names quoted come from the file as they are: the message is escaped, once, where it is
    // shown, so that it stays one line.
    throw TNamespaceFileError(sourceName + ": " + (pointer.empty() ? "(top level)" : pointer) + ": " + message);
  }

  void ExpectKind(const TJson& value, TJson::value_t kind, const std::string& pointer) const {
    if (value.type() == kind) return;
    TJson expected(kind);
    Fail(pointer, std::string("expected ") + KindOf(expected) + ", found " + KindOf(value));
  }

  void CheckMembers(const TJson& object, const std::string& pointer,
                    std::initializer_list<const char*> allowed) const {
    for (const auto& member : object.items()) {
      bool known = false;
      for (const char* name : allowed) known = known || member.key() == name;
      if (!known) Fail(pointer, "unknown member " + Quote(member.key()));
    }
  }

  // A required, non-empty text member.
  std::string Text(const TJson& object, const char* name, const std::string& pointer) const {
    std::string at = Child(pointer, name);
    if (!object.contains(name)) Fail(pointer, std::string("missing member ") + Quote(name));
    const TJson& value = object.at(name);
    ExpectKind(value, TJson::value_t::string, at);
    std::string text = value.get<std::string>();
    if (text.empty()) Fail(at, "must not be empty");
    return text;
  }

  bool Flag(const TJson& object, const char* name, const std::string& pointer) const {
    if (!object.contains(name)) return false;
    const TJson& value = object.at(name);
    ExpectKind(value, TJson::value_t::boolean, Child(pointer, name));
    return value.get<bool>();
  }

  template <typename TRead>
  void ForEach(const TJson& object, const char* name, const std::string& pointer, TRead read) const {
    if (!object.contains(name)) return;
    std::string at = Child(pointer, name);
    const TJson& list = object.at(name);
    ExpectKind(list, TJson::value_t::array, at);
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string entryAt = Child(at, i);
      ExpectKind(list[i], TJson::value_t::object, entryAt);
      read(list[i], entryAt);
    }
  }

  // Runs a builder call; its refusal is reported at pointer.
  template <typename TCall>
  auto Build(const std::string& pointer, TCall call) const -> decltype(call()) {
    try {
      return call();
    } catch (const std::invalid_argument& refusal) {
      Fail(pointer, refusal.what());
    }
  }

  const TFileClass* FindClass(const std::string& name) const {
    auto found = classes.find(name);
    return found != classes.end() ? &found->second : nullptr;
  }

  bool IsA(std::string className, const std::string& ancestor) const {
    for (const TFileClass* current = FindClass(className); current != nullptr;
         className = current->superClass, current = FindClass(className)) {
      if (className == ancestor) return true;
    }
    return false;
  }

  const TFileProperty* FindProperty(std::string className, const std::string& name) const {
    for (const TFileClass* current = FindClass(className); current != nullptr;
         current = FindClass(current->superClass)) {
      auto found = current->properties.find(name);
      if (found != current->properties.end()) return &found->second;
    }
    return nullptr;
  }

  // The reference properties of a class with the inherited ones first.
  std::vector<std::string> References(const std::string& className) const {
    std::vector<const TFileClass*> chain;
    for (const TFileClass* current = FindClass(className); current != nullptr;
         current = FindClass(current->superClass)) {
      chain.insert(chain.begin(), current);
    }
    std::vector<std::string> references;
    for (const TFileClass* link : chain) references.insert(references.end(), link->references.begin(), link->references.end());
    return references;
  }

  TCIMValue QualifierValue(const TJson& value, const std::string& pointer) const {
    switch (value.type()) {
      case TJson::value_t::string: return TCIMValue::String(value.get<std::string>());
      case TJson::value_t::boolean: return TCIMValue::Boolean(value.get<bool>());
      case TJson::value_t::number_integer: return TCIMValue::Signed(value.get<std::int64_t>());
      case TJson::value_t::number_unsigned: {
        std::uint64_t number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return TCIMValue::Signed(static_cast<std::int64_t>(number));
        }
        return TCIMValue::Unsigned(number);
      }
      case TJson::value_t::number_float: return TCIMValue::Real(value.get<double>());
      case TJson::value_t::array: {
        if (value.empty()) Fail(pointer, "an array qualifier needs at least one element");
        std::vector<TCIMValue> elements;
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i].is_array()) Fail(Child(pointer, i), "expected a scalar, found an array");
          elements.push_back(QualifierValue(value[i], Child(pointer, i)));
          if (elements.back().GetType() != elements.front().GetType()) {
            Fail(Child(pointer, i), "the elements of an array qualifier must all have one type");
          }
        }
        // The type is taken first: the moved-from list may be emptied before the other argument.
        TCIMValue::TType elementType = elements.front().GetType();
        return TCIMValue::Array(elementType, std::move(elements));
      }
      default: Fail(pointer, std::string("a qualifier value must be a string, number, boolean or array, found ") + KindOf(value));
    }
  }

  template <typename TSet>
  void ReadQualifiers(const TJson& owner, const std::string& pointer, TSet set) const {
    if (!owner.contains("qualifiers")) return;
    std::string at = Child(pointer, "qualifiers");
    const TJson& qualifiers = owner.at("qualifiers");
    ExpectKind(qualifiers, TJson::value_t::object, at);
    for (const auto& qualifier : qualifiers.items()) {
      std::string qualifierAt = Child(at, qualifier.key());
      TCIMValue value = QualifierValue(qualifier.value(), qualifierAt);
      Build(qualifierAt, [&] { set(qualifier.key(), std::move(value)); });
    }
  }

  void ReadClass(const TJson& entry, const std::string& pointer) {
    CheckMembers(entry, pointer, {"name", "superClass", "association", "qualifiers", "properties"});
    std::string name = Text(entry, "name", pointer);
    if (FindClass(name) != nullptr) Fail(Child(pointer, "name"), "class " + Quote(name) + " is defined already");
    TFileClass fileClass;
    if (entry.contains("superClass")) {
      fileClass.superClass = Text(entry, "superClass", pointer);
      if (FindClass(fileClass.superClass) == nullptr) {
        Fail(Child(pointer, "superClass"), "unknown super class " + Quote(fileClass.superClass));
      }
    }
    fileClass.isAssociation = Flag(entry, "association", pointer);
    TNamespaceBuilder::TClassBuilder classBuilder = Build(pointer, [&] {
      return fileClass.isAssociation ? builder->DefineAssociation(name, fileClass.superClass)
                                     : builder->DefineClass(name, fileClass.superClass);
    });
    TFileClass& stored = classes.emplace(name, std::move(fileClass)).first->second;
    ReadQualifiers(entry, pointer, [&](const std::string& qualifier, TCIMValue value) {
      classBuilder.Qualifier(qualifier, std::move(value));
    });
    ForEach(entry, "properties", pointer, [&](const TJson& property, const std::string& at) {
      ReadProperty(stored, classBuilder, property, at);
    });
  }

  void ReadProperty(TFileClass& fileClass, TNamespaceBuilder::TClassBuilder& classBuilder, const TJson& entry,
                    const std::string& pointer) {
    CheckMembers(entry, pointer, {"name", "type", "array", "key", "referenceClass", "qualifiers"});
    std::string name = Text(entry, "name", pointer);
    std::string typeName = Text(entry, "type", pointer);
    TFileProperty property{TCIMValue::TType::Null, false, std::string()};
    if (!ParseFileTypeName(typeName, property.type)) {
      Fail(Child(pointer, "type"), "unknown type " + Quote(typeName) + "; the types are " + ListFileTypeNames());
    }
    property.isArray = Flag(entry, "array", pointer);
    bool isKey = Flag(entry, "key", pointer);
    if (property.type == TCIMValue::TType::Reference) {
      property.referenceClass = Text(entry, "referenceClass", pointer);
      if (entry.contains("array")) Fail(Child(pointer, "array"), "a reference property is never an array");
      if (entry.contains("key")) Fail(Child(pointer, "key"), "a reference property is always a key; leave 'key' out");
      if (FindClass(property.referenceClass) == nullptr) {
        Fail(Child(pointer, "referenceClass"), "unknown class " + Quote(property.referenceClass));
      }
    } else if (entry.contains("referenceClass")) {
      Fail(Child(pointer, "referenceClass"), "only a property of type 'reference' has a reference class");
    }
    if (isKey && property.isArray) Fail(Child(pointer, "array"), "a key property cannot be an array");
    Build(pointer, [&] {
      if (property.type == TCIMValue::TType::Reference) {
        classBuilder.Reference(name, property.referenceClass);
      } else if (isKey) {
        classBuilder.Key(name, property.type);
      } else {
        classBuilder.Property(name, property.type, property.isArray);
      }
    });
    if (property.type == TCIMValue::TType::Reference) fileClass.references.push_back(name);
    fileClass.properties.emplace(name, property);
    ReadQualifiers(entry, pointer, [&](const std::string& qualifier, TCIMValue value) {
      classBuilder.PropertyQualifier(qualifier, std::move(value));
    });
  }

  TCIMValue Scalar(const TJson& value, TCIMValue::TType type, const std::string& pointer) const {
    std::string expected = std::string("expected ") + FileTypeName(type) + ", found ";
    switch (type) {
      case TCIMValue::TType::Boolean:
        if (!value.is_boolean()) Fail(pointer, expected + KindOf(value));
        return TCIMValue::Boolean(value.get<bool>());
      case TCIMValue::TType::SignedInteger:
        if (value.is_number_integer() && !value.is_number_unsigned()) return TCIMValue::Signed(value.get<std::int64_t>());
        if (value.is_number_unsigned()) {
          std::uint64_t number = value.get<std::uint64_t>();
          if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(pointer, std::to_string(number) + " is out of the range of sint64");
          }
          return TCIMValue::Signed(static_cast<std::int64_t>(number));
        }
        Fail(pointer, expected + KindOf(value));
      case TCIMValue::TType::UnsignedInteger:
        if (value.is_number_unsigned()) return TCIMValue::Unsigned(value.get<std::uint64_t>());
        if (value.is_number_integer()) Fail(pointer, expected + "the negative number " + value.dump());
        Fail(pointer, expected + KindOf(value));
      case TCIMValue::TType::Real:
        if (!value.is_number()) Fail(pointer, expected + KindOf(value));
        return TCIMValue::Real(value.get<double>());
      case TCIMValue::TType::String:
        if (!value.is_string()) Fail(pointer, expected + KindOf(value));
        return TCIMValue::String(value.get<std::string>());
      case TCIMValue::TType::DateTime: {
        if (!value.is_string()) Fail(pointer, expected + KindOf(value));
        std::string text = value.get<std::string>();
        if (!IsCIMDateTime(text)) {
          Fail(pointer, Quote(text) + " is not a CIM datetime such as '20261222164605.000000+000'");
        }
        return TCIMValue::DateTime(std::move(text));
      }
      default: Fail(pointer, std::string("a ") + FileTypeName(type) + " cannot be given as a value here");
    }
  }

  TCIMValue Value(const TJson& value, const TFileProperty& property, const std::string& pointer) const {
    if (value.is_null()) return TCIMValue();
    if (!property.isArray) {
      if (value.is_array()) Fail(pointer, std::string("expected ") + FileTypeName(property.type) + ", found an array");
      return Scalar(value, property.type, pointer);
    }
    if (!value.is_array()) {
      Fail(pointer, std::string("expected an array of ") + FileTypeName(property.type) + ", found " + KindOf(value));
    }
    std::vector<TCIMValue> elements;
    elements.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) elements.push_back(Scalar(value[i], property.type, Child(pointer, i)));
    return TCIMValue::Array(property.type, std::move(elements));
  }

  TNamespaceBuilder::TPropertyValues Properties(const TJson& entry, const std::string& className,
                                                const std::string& pointer) const {
    TNamespaceBuilder::TPropertyValues values;
    if (!entry.contains("properties")) return values;
    std::string at = Child(pointer, "properties");
    const TJson& properties = entry.at("properties");
    ExpectKind(properties, TJson::value_t::object, at);
    for (const auto& property : properties.items()) {
      std::string propertyAt = Child(at, property.key());
      const TFileProperty* declaration = FindProperty(className, property.key());
      if (declaration == nullptr) Fail(propertyAt, "class " + Quote(className) + " has no property " + Quote(property.key()));
      if (declaration->type == TCIMValue::TType::Reference) {
        Fail(propertyAt, "reference " + Quote(property.key()) + " is given by the association's 'ends'");
      }
      values.emplace_back(property.key(), Value(property.value(), *declaration, propertyAt));
    }
    return values;
  }

  // The class member of an instance or association entry, checked against wantAssociation.
  std::string EntryClass(const TJson& entry, const std::string& pointer, bool wantAssociation) const {
    std::string className = Text(entry, "class", pointer);
    const TFileClass* fileClass = FindClass(className);
    std::string at = Child(pointer, "class");
    if (fileClass == nullptr) Fail(at, "unknown class " + Quote(className));
    if (fileClass->isAssociation && !wantAssociation) {
      Fail(at, "class " + Quote(className) + " is an association; list its instances under /associations");
    }
    if (!fileClass->isAssociation && wantAssociation) Fail(at, "class " + Quote(className) + " is not an association");
    return className;
  }

  void ReadInstance(const TJson& entry, const std::string& pointer) {
    CheckMembers(entry, pointer, {"id", "class", "properties"});
    std::string className = EntryClass(entry, pointer, false);
    std::string id;
    if (entry.contains("id")) {
      id = Text(entry, "id", pointer);
      auto earlier = instancesById.find(id);
      if (earlier != instancesById.end()) {
        Fail(Child(pointer, "id"), "id " + Quote(id) + " is taken already by " + earlier->second.pointer);
      }
    }
    TNamespaceBuilder::TPropertyValues values = Properties(entry, className, pointer);
    std::string path = Build(pointer, [&] { return builder->AddInstance(className, values); });
    if (!id.empty()) instancesById.emplace(id, TFileInstance{path, className, pointer});
  }

  void ReadAssociation(const TJson& entry, const std::string& pointer) {
    CheckMembers(entry, pointer, {"class", "ends", "properties"});
    std::string className = EntryClass(entry, pointer, true);
    std::vector<std::string> references = References(className);
    if (references.size() != 2) {
      Fail(Child(pointer, "class"), "association " + Quote(className) + " declares " +
                                        std::to_string(references.size()) + " reference properties instead of two");
    }
    std::string endsAt = Child(pointer, "ends");
    if (!entry.contains("ends")) Fail(pointer, "missing member 'ends'");
    const TJson& ends = entry.at("ends");
    if (!ends.is_array() || ends.size() != 2) Fail(endsAt, "expected an array of two instance ids");
    std::string paths[2];
    for (std::size_t i = 0; i < 2; ++i) {
      std::string endAt = Child(endsAt, i);
      ExpectKind(ends[i], TJson::value_t::string, endAt);
      std::string id = ends[i].get<std::string>();
      auto end = instancesById.find(id);
      if (end == instancesById.end()) Fail(endAt, "no instance has the id " + Quote(id));
      const std::string& wanted = FindProperty(className, references[i])->referenceClass;
      if (!IsA(end->second.className, wanted)) {
        Fail(endAt, "instance " + Quote(id) + " is a " + end->second.className + ", but reference " +
                        Quote(references[i]) + " of " + className + " needs a " + wanted);
      }
      paths[i] = end->second.path;
    }
    TNamespaceBuilder::TPropertyValues values = Properties(entry, className, pointer);
    Build(pointer, [&] { return builder->Associate(className, paths[0], paths[1], values); });
  }

  std::string sourceName;
  std::unique_ptr<TNamespaceBuilder> builder;
  std::unordered_map<std::string, TFileClass> classes;
  std::unordered_map<std::string, TFileInstance> instancesById;
};

}  // namespace

NORXNXA20::PCIMNamespace ReadNamespaceDocument(const TJson& document, const std::string& sourceName) {
  return TNamespaceFileReader(sourceName).Read(document);
}

}  // namespace NCimreport::NNamespaceFile
