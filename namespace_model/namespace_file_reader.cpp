// The reader of a namespace file's content: its classes, instances and associations.
#include "namespace_model/namespace_file_reader.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_json.h"
#include "namespace_model/namespace_file_types.h"
#include "platform/nxacore/cim_model.h"

namespace NCimreport::NNamespaceFile {

namespace {

using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;
using TKind = TFileValue::TKind;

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

}  // namespace

class TNamespaceReaderState {
 public:
  explicit TNamespaceReaderState(std::string source) : sourceName(std::move(source)) {}

  void ReadTopLevel(TKind kind) const {
    if (kind != TKind::Object) Fail("", std::string("expected an object, found ") + KindOf(kind));
  }

  void ReadMemberName(const std::string& name) const {
    for (const char* known : {"namespace", "classes", "instances", "associations"}) {
      if (name == known) return;
    }
    Fail("", "unknown member " + Quote(name));
  }

  void ReadName(const TFileValue* name) {
    std::string text = "root/cimv2";
    if (name != nullptr) {
      ExpectKind(*name, TKind::String, "/namespace");
      if (name->text.empty()) Fail("/namespace", "must not be empty");
      text = name->text;
    }
    builder = std::make_unique<TNamespaceBuilder>(text);
  }

  void ReadList(TEntryList list, const TFileValue& entries) {
    ExpectKind(entries, TKind::Array, Child("", EntryListName(list)));
    for (std::size_t i = 0; i < entries.elements.size(); ++i) ReadEntry(list, entries.elements[i], i);
  }

  void ReadEntry(TEntryList list, const TFileValue& entry, std::size_t index) {
    std::string at = Child(Child("", EntryListName(list)), index);
    ExpectKind(entry, TKind::Object, at);
    switch (list) {
      case TEntryList::Classes: ReadClass(entry, at); break;
      case TEntryList::Instances: ReadInstance(entry, at); break;
      case TEntryList::Associations: ReadAssociation(entry, at); break;
    }
  }

  NORXNXA20::PCIMNamespace Build() { return builder->Build(); }

 private:
  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
    // The names quoted come from the file as they are: the message is escaped, once, where it is
    // shown, so that it stays one line.
    throw TNamespaceFileError(sourceName + ": " + (pointer.empty() ? "(top level)" : pointer) + ": " + message);
  }

  void ExpectKind(const TFileValue& value, TKind kind, const std::string& pointer) const {
    if (value.kind == kind) return;
    Fail(pointer, std::string("expected ") + KindOf(kind) + ", found " + KindOf(value));
  }

  void CheckMembers(const TFileValue& object, const std::string& pointer,
                    std::initializer_list<const char*> allowed) const {
    for (const TFileValue::TMember& member : object.members) {
      bool known = false;
      for (const char* name : allowed) known = known || member.first == name;
      if (!known) Fail(pointer, "unknown member " + Quote(member.first));
    }
  }

  // A required, non-empty text member.
  std::string Text(const TFileValue& object, const char* name, const std::string& pointer) const {
    std::string at = Child(pointer, name);
    if (!object.Contains(name)) Fail(pointer, std::string("missing member ") + Quote(name));
    const TFileValue& value = object.At(name);
    ExpectKind(value, TKind::String, at);
    std::string text = value.text;
    if (text.empty()) Fail(at, "must not be empty");
    return text;
  }

  bool Flag(const TFileValue& object, const char* name, const std::string& pointer) const {
    if (!object.Contains(name)) return false;
    const TFileValue& value = object.At(name);
    ExpectKind(value, TKind::Boolean, Child(pointer, name));
    return value.boolean;
  }

  template <typename TRead>
  void ForEach(const TFileValue& object, const char* name, const std::string& pointer, TRead read) const {
    if (!object.Contains(name)) return;
    std::string at = Child(pointer, name);
    const TFileValue& list = object.At(name);
    ExpectKind(list, TKind::Array, at);
    for (std::size_t i = 0; i < list.elements.size(); ++i) {
      std::string entryAt = Child(at, i);
      ExpectKind(list.elements[i], TKind::Object, entryAt);
      read(list.elements[i], entryAt);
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

  TCIMValue QualifierValue(const TFileValue& value, const std::string& pointer) const {
    switch (value.kind) {
      case TKind::String: return TCIMValue::String(value.text);
      case TKind::Boolean: return TCIMValue::Boolean(value.boolean);
      case TKind::Integer: return TCIMValue::Signed(value.integer);
      case TKind::Unsigned: {
        std::uint64_t number = value.unsignedNumber;
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return TCIMValue::Signed(static_cast<std::int64_t>(number));
        }
        return TCIMValue::Unsigned(number);
      }
      case TKind::Real: return TCIMValue::Real(value.real);
      case TKind::Array: {
        if (value.elements.empty()) Fail(pointer, "an array qualifier needs at least one element");
        std::vector<TCIMValue> elements;
        for (std::size_t i = 0; i < value.elements.size(); ++i) {
          if (value.elements[i].kind == TKind::Array) Fail(Child(pointer, i), "expected a scalar, found an array");
          elements.push_back(QualifierValue(value.elements[i], Child(pointer, i)));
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
  void ReadQualifiers(const TFileValue& owner, const std::string& pointer, TSet set) const {
    if (!owner.Contains("qualifiers")) return;
    std::string at = Child(pointer, "qualifiers");
    const TFileValue& qualifiers = owner.At("qualifiers");
    ExpectKind(qualifiers, TKind::Object, at);
    for (const TFileValue::TMember& qualifier : qualifiers.members) {
      std::string qualifierAt = Child(at, qualifier.first);
      TCIMValue value = QualifierValue(qualifier.second, qualifierAt);
      Build(qualifierAt, [&] { set(qualifier.first, std::move(value)); });
    }
  }

  void ReadClass(const TFileValue& entry, const std::string& pointer) {
    CheckMembers(entry, pointer, {"name", "superClass", "association", "qualifiers", "properties"});
    std::string name = Text(entry, "name", pointer);
    if (FindClass(name) != nullptr) Fail(Child(pointer, "name"), "class " + Quote(name) + " is defined already");
    TFileClass fileClass;
    if (entry.Contains("superClass")) {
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
    ForEach(entry, "properties", pointer, [&](const TFileValue& property, const std::string& at) {
      ReadProperty(stored, classBuilder, property, at);
    });
  }

  void ReadProperty(TFileClass& fileClass, TNamespaceBuilder::TClassBuilder& classBuilder, const TFileValue& entry,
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
      if (entry.Contains("array")) Fail(Child(pointer, "array"), "a reference property is never an array");
      if (entry.Contains("key")) Fail(Child(pointer, "key"), "a reference property is always a key; leave 'key' out");
      if (FindClass(property.referenceClass) == nullptr) {
        Fail(Child(pointer, "referenceClass"), "unknown class " + Quote(property.referenceClass));
      }
    } else if (entry.Contains("referenceClass")) {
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

  // The value's place (pointerOf() gives it) and what was expected are told only when it fails:
  // a file passes here with every value it holds.
  template <typename TPointerOf>
  TCIMValue Scalar(const TFileValue& value, TCIMValue::TType type, const TPointerOf& pointerOf) const {
    const auto expected = [type] { return std::string("expected ") + FileTypeName(type) + ", found "; };
    switch (type) {
      case TCIMValue::TType::Boolean:
        if (value.kind != TKind::Boolean) Fail(pointerOf(), expected() + KindOf(value));
        return TCIMValue::Boolean(value.boolean);
      case TCIMValue::TType::SignedInteger:
        if (value.kind == TKind::Integer) return TCIMValue::Signed(value.integer);
        if (value.kind == TKind::Unsigned) {
          std::uint64_t number = value.unsignedNumber;
          if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(pointerOf(), std::to_string(number) + " is out of the range of sint64");
          }
          return TCIMValue::Signed(static_cast<std::int64_t>(number));
        }
        Fail(pointerOf(), expected() + KindOf(value));
      case TCIMValue::TType::UnsignedInteger:
        if (value.kind == TKind::Unsigned) return TCIMValue::Unsigned(value.unsignedNumber);
        if (value.kind == TKind::Integer) Fail(pointerOf(), expected() + "the negative number " + std::to_string(value.integer));
        Fail(pointerOf(), expected() + KindOf(value));
      case TCIMValue::TType::Real:
        if (!value.IsNumber()) Fail(pointerOf(), expected() + KindOf(value));
        return TCIMValue::Real(value.Real());
      case TCIMValue::TType::String:
        if (value.kind != TKind::String) Fail(pointerOf(), expected() + KindOf(value));
        return TCIMValue::String(value.text);
      case TCIMValue::TType::DateTime: {
        if (value.kind != TKind::String) Fail(pointerOf(), expected() + KindOf(value));
        std::string text = value.text;
        if (!IsCIMDateTime(text)) {
          Fail(pointerOf(), Quote(text) + " is not a CIM datetime such as '20261222164605.000000+000'");
        }
        return TCIMValue::DateTime(std::move(text));
      }
      default: Fail(pointerOf(), std::string("a ") + FileTypeName(type) + " cannot be given as a value here");
    }
  }

  template <typename TPointerOf>
  TCIMValue Value(const TFileValue& value, const TFileProperty& property, const TPointerOf& pointerOf) const {
    if (value.kind == TKind::Null) return TCIMValue();
    if (!property.isArray) {
      if (value.kind == TKind::Array) Fail(pointerOf(), std::string("expected ") + FileTypeName(property.type) + ", found an array");
      return Scalar(value, property.type, pointerOf);
    }
    if (value.kind != TKind::Array) {
      Fail(pointerOf(), std::string("expected an array of ") + FileTypeName(property.type) + ", found " + KindOf(value));
    }
    std::vector<TCIMValue> elements;
    elements.reserve(value.elements.size());
    for (std::size_t i = 0; i < value.elements.size(); ++i) {
      elements.push_back(Scalar(value.elements[i], property.type, [&] { return Child(pointerOf(), i); }));
    }
    return TCIMValue::Array(property.type, std::move(elements));
  }

  TNamespaceBuilder::TPropertyValues Properties(const TFileValue& entry, const std::string& className,
                                                const std::string& pointer) const {
    TNamespaceBuilder::TPropertyValues values;
    if (!entry.Contains("properties")) return values;
    std::string at = Child(pointer, "properties");
    const TFileValue& properties = entry.At("properties");
    ExpectKind(properties, TKind::Object, at);
    for (const TFileValue::TMember& property : properties.members) {
      const auto propertyAt = [&] { return Child(at, property.first); };
      const TFileProperty* declaration = FindProperty(className, property.first);
      if (declaration == nullptr) Fail(propertyAt(), "class " + Quote(className) + " has no property " + Quote(property.first));
      if (declaration->type == TCIMValue::TType::Reference) {
        Fail(propertyAt(), "reference " + Quote(property.first) + " is given by the association's 'ends'");
      }
      values.emplace_back(property.first, Value(property.second, *declaration, propertyAt));
    }
    return values;
  }

  // The class member of an instance or association entry, checked against wantAssociation.
  std::string EntryClass(const TFileValue& entry, const std::string& pointer, bool wantAssociation) const {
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

  void ReadInstance(const TFileValue& entry, const std::string& pointer) {
    CheckMembers(entry, pointer, {"id", "class", "properties"});
    std::string className = EntryClass(entry, pointer, false);
    std::string id;
    if (entry.Contains("id")) {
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

  void ReadAssociation(const TFileValue& entry, const std::string& pointer) {
    CheckMembers(entry, pointer, {"class", "ends", "properties"});
    std::string className = EntryClass(entry, pointer, true);
    std::vector<std::string> references = References(className);
    if (references.size() != 2) {
      Fail(Child(pointer, "class"), "association " + Quote(className) + " declares " +
                                        std::to_string(references.size()) + " reference properties instead of two");
    }
    std::string endsAt = Child(pointer, "ends");
    if (!entry.Contains("ends")) Fail(pointer, "missing member 'ends'");
    const TFileValue& ends = entry.At("ends");
    if (ends.kind != TKind::Array || ends.elements.size() != 2) Fail(endsAt, "expected an array of two instance ids");
    std::string paths[2];
    for (std::size_t i = 0; i < 2; ++i) {
      std::string endAt = Child(endsAt, i);
      ExpectKind(ends.elements[i], TKind::String, endAt);
      std::string id = ends.elements[i].text;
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

const char* EntryListName(TEntryList list) {
  switch (list) {
    case TEntryList::Classes: return "classes";
    case TEntryList::Instances: return "instances";
    case TEntryList::Associations: return "associations";
  }
  return "";
}

TNamespaceFileReader::TNamespaceFileReader(const std::string& sourceName)
    : state(std::make_unique<TNamespaceReaderState>(sourceName)) {}

TNamespaceFileReader::~TNamespaceFileReader() = default;

void TNamespaceFileReader::ReadTopLevel(TFileValue::TKind kind) { state->ReadTopLevel(kind); }

void TNamespaceFileReader::ReadMemberName(const std::string& name) { state->ReadMemberName(name); }

void TNamespaceFileReader::ReadName(const TFileValue* name) { state->ReadName(name); }

void TNamespaceFileReader::ReadList(TEntryList list, const TFileValue& entries) { state->ReadList(list, entries); }

void TNamespaceFileReader::ReadEntry(TEntryList list, const TFileValue& entry, std::size_t index) {
  state->ReadEntry(list, entry, index);
}

NORXNXA20::PCIMNamespace TNamespaceFileReader::Build() { return state->Build(); }

}  // namespace NCimreport::NNamespaceFile
