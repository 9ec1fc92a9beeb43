// The reader of a namespace file's content: its classes, instances and associations.
#include "namespace_model/namespace_file_reader.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_class_cache.h"
#include "namespace_model/namespace_file_json.h"
#include "namespace_model/namespace_file_place.h"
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
  // The length is tested first, so that reading positions 14 and 21 stays in bounds. In
  // '20261222164605.000000+000' the dot is at 14 and the sign at 21, with 14 digits before, 6
  // between and 3 after. The check is of the shape, not of the calendar.
  if (text.size() != 25 || text[14] != '.') return false;
  char sign = text[21];
  if (sign != '+' && sign != '-' && sign != ':') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The dot and the sign were checked above; every other position must hold a digit or '*'.
    if (i == 14 || i == 21) continue;
    char c = text[i];
    if ((c < '0' || c > '9') && c != '*') return false;
  }
  return true;
}

// What a later entry needs of an instance with an id: the builder's path to associate it, its
// class to check it against a reference, and its index to name it when the id is given again.
struct TFileInstance {
  std::string path;
  std::string className;
  std::size_t index;  // in the instances list
};

}  // namespace

// Holds all that has been read so far, and passes each item to the builder once it is checked.
// ReadName must come first, since it makes the builder. Names and ids are looked up only among
// entries already read, so classes must come before the instances that use them, and instances
// before their associations.
class TNamespaceReaderState {
 public:
  explicit TNamespaceReaderState(std::string source) : sourceName(std::move(source)) {}

  void ReadTopLevel(TKind kind) const {
    if (kind != TKind::Object) Fail(TPlace(), std::string("expected an object, found ") + KindOf(kind));
  }

  // Checks only the name, not the member's value or whether it was given before.
  void ReadMemberName(const std::string& name) const {
    for (const char* known : {"namespace", "classes", "instances", "associations"}) {
      if (name == known) return;
    }
    Fail(TPlace(), "unknown member " + Quote(name));
  }

  // Null stands for a file without the member, which gets the default name. An empty name is
  // refused rather than given the default.
  void ReadName(const TFileValue* name) {
    std::string text = "root/cimv2";
    if (name != nullptr) {
      // A place keeps a pointer to its parent, so the parent needs a variable of its own that
      // outlives the child.
      const TPlace top;
      const TPlace at(top, "namespace");
      ExpectKind(*name, TKind::String, at);
      if (name->text.empty()) Fail(at, "must not be empty");
      text = name->text;
    }
    builder = std::make_unique<TNamespaceBuilder>(text);
  }

  // Takes a list that is held whole, and reads it entry by entry as ReadEntry would be called for
  // each. The entries are not const, because reading moves names and texts out of them.
  void ReadList(TEntryList list, TFileValue& entries) {
    const TPlace top;
    ExpectKind(entries, TKind::Array, TPlace(top, EntryListName(list)));
    for (std::size_t i = 0; i < entries.Elements().size(); ++i) ReadEntry(list, entries.Elements()[i], i);
  }

  void ReadEntry(TEntryList list, TFileValue& entry, std::size_t index) {
    const TPlace top;
    const TPlace listAt(top, EntryListName(list));
    const TPlace at(listAt, index);
    ExpectKind(entry, TKind::Object, at);
    switch (list) {
      case TEntryList::Classes: ReadClass(entry, at); break;
      case TEntryList::Instances: ReadInstance(entry, at, index); break;
      case TEntryList::Associations: ReadAssociation(entry, at); break;
    }
  }

  // Needs the builder, and so a ReadName before it.
  NORXNXA20::PCIMNamespace Build() { return builder->Build(); }

 private:
  // Being noreturn, it lets callers use a pointer right after its null check and end a switch case
  // without a return. A message reads like "a.json: /classes/0/name: must not be empty".
  [[noreturn]] void Fail(const TPlace& place, const std::string& message) const {
    // The names quoted come from the file as they are: the message is escaped, once, where it is
    // shown, so that it stays one line.
    const std::string pointer = place.Pointer();
    throw TNamespaceFileError(sourceName + ": " + (pointer.empty() ? "(top level)" : pointer) + ": " + message);
  }

  void ExpectKind(const TFileValue& value, TKind kind, const TPlace& place) const {
    if (value.kind == kind) return;
    Fail(place, std::string("expected ") + KindOf(kind) + ", found " + KindOf(value));
  }

  // An unknown member is reported at the object that holds it, with the member's name in the
  // message. The first one in the object's order is the one told.
  void CheckMembers(const TFileValue& object, const TPlace& place,
                    std::initializer_list<std::string_view> allowed) const {
    for (const TFileValue::TMember& member : object.Members()) {
      bool known = false;
      for (std::string_view name : allowed) known = known || member.first == name;
      if (!known) Fail(place, "unknown member " + Quote(member.first));
    }
  }

  // A required, non-empty text member.
  const std::string& Text(const TFileValue& object, const char* name, const TPlace& place) const {
    // The reference returned points into the object, so it is good only while the object lives and
    // the text has not been moved out. A missing member is reported at the object; one of the
    // wrong kind, or empty, at the member itself.
    const TFileValue* value = object.Find(name);
    if (value == nullptr) Fail(place, std::string("missing member ") + Quote(name));
    ExpectKind(*value, TKind::String, TPlace(place, name));
    if (value->text.empty()) Fail(TPlace(place, name), "must not be empty");
    return value->text;
  }

  bool Flag(const TFileValue& object, const char* name, const TPlace& place) const {
    const TFileValue* value = object.Find(name);
    // An absent flag is false; a null one is a fault, as its kind is not Boolean.
    if (value == nullptr) return false;
    ExpectKind(*value, TKind::Boolean, TPlace(place, name));
    return value->boolean;
  }

  template <typename TRead>
  void ForEach(const TFileValue& object, const char* name, const TPlace& place, TRead read) const {
    // An absent list counts as an empty one. The place handed to read lives for that one call, so
    // read must not keep it.
    const TFileValue* list = object.Find(name);
    if (list == nullptr) return;
    const TPlace at(place, name);
    ExpectKind(*list, TKind::Array, at);
    for (std::size_t i = 0; i < list->Elements().size(); ++i) {
      const TPlace entryAt(at, i);
      ExpectKind(list->Elements()[i], TKind::Object, entryAt);
      read(list->Elements()[i], entryAt);
    }
  }

  // Runs a builder call; its refusal is reported at place.
  template <typename TCall>
  auto Build(const TPlace& place, TCall call) const -> decltype(call()) {
    // Only std::invalid_argument is taken as a refusal; other exceptions pass through as they are.
    // The return type follows the call, so the same helper serves calls that return a value and
    // calls that return nothing.
    try {
      return call();
    } catch (const std::invalid_argument& refusal) {
      Fail(place, refusal.what());
    }
  }

  // The pointer stays good for the life of the reader state: nothing is erased from the map, and a
  // rehash moves the shared pointers' nodes around, not the classes.
  const TFileClass* FindClass(const std::string& name) const {
    auto found = classes.find(name);
    return found != classes.end() ? found->second.get() : nullptr;
  }

  // Climbs from the class to its root, the class itself included. With C under B under A, IsA("C",
  // "A") compares C, B and A and returns true. The climb ends because a super class must be read
  // before its subclass, so there is no cycle, and a root's empty super class name finds no class.
  bool IsA(std::string className, const std::string& ancestor) const {
    for (const TFileClass* current = FindClass(className); current != nullptr;
         className = current->superClass, current = FindClass(className)) {
      if (className == ancestor) return true;
    }
    return false;
  }

  // One lookup covers inherited properties too, because ReadClass copies those of the super class
  // into each class.
  static const TFileProperty* FindProperty(const TFileClass& fileClass, const std::string& name) {
    auto found = fileClass.properties.find(name);
    return found != fileClass.properties.end() ? &found->second : nullptr;
  }

  // The reference properties of a class with the inherited ones first.
  std::vector<std::string> References(const std::string& className) const {
    // The climb goes from the class to its root, and inserting at the front turns it round. If A
    // declares R1 and its subclass B declares R2, B yields R1, R2. ReadAssociation matches the
    // ends to the references in this order.
    std::vector<const TFileClass*> chain;
    for (const TFileClass* current = FindClass(className); current != nullptr;
         current = FindClass(current->superClass)) {
      chain.insert(chain.begin(), current);
    }
    std::vector<std::string> references;
    for (const TFileClass* link : chain) references.insert(references.end(), link->references.begin(), link->references.end());
    return references;
  }

  TCIMValue QualifierValue(const TFileValue& value, const TPlace& place) const {
    switch (value.kind) {
      case TKind::String: return TCIMValue::String(value.text);
      case TKind::Boolean: return TCIMValue::Boolean(value.boolean);
      case TKind::Integer: return TCIMValue::Signed(value.integer);
      // A number that fits sint64 becomes signed, so that -1 and 2 in one array have the same
      // type. From 9223372036854775808 on it stays unsigned, and an array that mixes it with 1 is
      // refused below.
      case TKind::Unsigned: {
        std::uint64_t number = value.unsignedNumber;
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return TCIMValue::Signed(static_cast<std::int64_t>(number));
        }
        return TCIMValue::Unsigned(number);
      }
      case TKind::Real: return TCIMValue::Real(value.real);
      case TKind::Array: {
        // The array's type is taken from its first element, so an empty one would have none.
        if (value.Elements().empty()) Fail(place, "an array qualifier needs at least one element");
        std::vector<TCIMValue> elements;
        elements.reserve(value.Elements().size());
        for (std::size_t i = 0; i < value.Elements().size(); ++i) {
          const TPlace at(place, i);
          // Refused before the recursive call, which therefore goes no deeper than one level.
          if (value.Elements()[i].kind == TKind::Array) Fail(at, "expected a scalar, found an array");
          elements.push_back(QualifierValue(value.Elements()[i], at));
          // Each element is compared with the first: [1, 2] passes, while [1, 2.5] fails at its
          // second element, whose pointer ends in "/1".
          if (elements.back().GetType() != elements.front().GetType()) {
            Fail(at, "the elements of an array qualifier must all have one type");
          }
        }
        // The type is taken first: the moved-from list may be emptied before the other argument.
        TCIMValue::TType elementType = elements.front().GetType();
        return TCIMValue::Array(elementType, std::move(elements));
      }
      // Null and objects end here, also as elements of an array.
      default: Fail(place, std::string("a qualifier value must be a string, number, boolean or array, found ") + KindOf(value));
    }
  }

  template <typename TSet>
  void ReadQualifiers(const TFileValue& owner, const TPlace& place, TSet set) const {
    // Serves classes and properties alike; set decides which of the two gets the qualifier.
    const TFileValue* qualifiers = owner.Find("qualifiers");
    if (qualifiers == nullptr) return;
    const TPlace at(place, "qualifiers");
    ExpectKind(*qualifiers, TKind::Object, at);
    for (const TFileValue::TMember& qualifier : qualifiers->Members()) {
      const TPlace qualifierAt(at, qualifier.first);
      TCIMValue value = QualifierValue(qualifier.second, qualifierAt);
      // The call runs inside Build, so a qualifier the builder refuses is reported at its own
      // pointer, not at the whole class.
      Build(qualifierAt, [&] { set(qualifier.first, std::move(value)); });
    }
  }

  // Defines the class of the entry as an earlier file built it from an entry of the same key,
  // where it reads alike here: under the same super class, with the classes it refers to.
  // False where it does not, or no file did.
  bool AdoptSharedClass(const TPlace& place) {
    // The optional holds shared pointers of its own, so the class lives on even if another thread
    // pushes it out of the cache meanwhile.
    std::optional<TSharedClass> shared = FindSharedClass(classKey);
    if (!shared) return false;
    const TFileClass& fileClass = *shared->fileClass;
    const std::string& name = fileClass.memoryClass->GetClassName(NORXNXA20::TCIMContext());
    // Left to the full reading in ReadClass, which reports the second definition at its name.
    if (FindClass(name) != nullptr) return false;
    if (!fileClass.superClass.empty()) {
      // The same name is not enough: another file may declare a different super class of that
      // name, and the kept class has the inherited properties copied in. So the super class must
      // be the very object the kept one was built under.
      const TFileClass* superClass = FindClass(fileClass.superClass);
      if (superClass == nullptr || superClass->memoryClass != shared->superClass) return false;
    }
    // The key covers this entry alone, not whether the classes it names exist in this file. A
    // class may refer to itself, though it is not in the map yet. Inherited references were
    // checked when the super class was read.
    for (const std::string& reference : fileClass.references) {
      const std::string& referenced = fileClass.properties.at(reference).referenceClass;
      if (referenced != name && FindClass(referenced) == nullptr) return false;
    }
    Build(place, [&] { builder->AdoptClass(fileClass.memoryClass); });
    // Moving the shared pointer leaves the class where it is, so the references taken above still
    // hold.
    classes.emplace(name, std::move(shared->fileClass));
    return true;
  }

  void ReadClass(const TFileValue& entry, const TPlace& place) {
    // The key must stay unchanged until the end of this method, where a newly built class is kept
    // under it. An adopted class skips the checks below: an entry with the same key has passed
    // them before.
    EntryKey(entry, classKey);
    if (AdoptSharedClass(place)) return;
    CheckMembers(entry, place, {"name", "superClass", "association", "qualifiers", "properties"});
    const std::string& name = Text(entry, "name", place);
    if (FindClass(name) != nullptr) Fail(TPlace(place, "name"), "class " + Quote(name) + " is defined already");
    TFileClass fileClass;
    const TFileClass* superClass = nullptr;
    if (entry.Contains("superClass")) {
      fileClass.superClass = Text(entry, "superClass", place);
      // Only classes earlier in the list are found, so the super class has all its properties by
      // the time they are copied.
      superClass = FindClass(fileClass.superClass);
      if (superClass == nullptr) {
        Fail(TPlace(place, "superClass"), "unknown super class " + Quote(fileClass.superClass));
      }
    }
    fileClass.isAssociation = Flag(entry, "association", place);
    // The class is defined in the builder before its qualifiers and properties, which are added
    // through classBuilder.
    TNamespaceBuilder::TClassBuilder classBuilder = Build(place, [&] {
      return fileClass.isAssociation ? builder->DefineAssociation(name, fileClass.superClass)
                                     : builder->DefineClass(name, fileClass.superClass);
    });
    // Copied before the class's own properties are read, so that an own one can replace an
    // inherited one of the same name.
    if (superClass != nullptr) fileClass.properties = superClass->properties;
    // The map and stored share one object: what ReadProperty adds through stored shows in the map,
    // which itself gives only const access.
    const auto stored = std::make_shared<TFileClass>(std::move(fileClass));
    // Entered before its properties are read, so that a reference property may name the class that
    // declares it.
    classes.emplace(name, stored);
    ReadQualifiers(entry, place, [&](const std::string& qualifier, TCIMValue value) {
      classBuilder.Qualifier(qualifier, std::move(value));
    });
    ForEach(entry, "properties", place, [&](const TFileValue& property, const TPlace& at) {
      ReadProperty(*stored, classBuilder, property, at);
    });
    // Whole: the files read after this one share it.
    stored->memoryClass = builder->ShareClass(name);
    // Reached only when the whole entry has been read without a fault, so a half-read class is
    // never kept. From here on the class must not change, as other files may hold it too.
    KeepSharedClass(classKey, TSharedClass{stored, superClass != nullptr ? superClass->memoryClass : nullptr});
  }

  void ReadProperty(TFileClass& fileClass, TNamespaceBuilder::TClassBuilder& classBuilder, const TFileValue& entry,
                    const TPlace& place) {
    CheckMembers(entry, place, {"name", "type", "array", "key", "referenceClass", "qualifiers"});
    const std::string& name = Text(entry, "name", place);
    const std::string& typeName = Text(entry, "type", place);
    // Null is only a placeholder until ParseFileTypeName sets the type.
    TFileProperty property{TCIMValue::TType::Null, false, std::string()};
    if (!ParseFileTypeName(typeName, property.type)) {
      Fail(TPlace(place, "type"), "unknown type " + Quote(typeName) + "; the types are " + ListFileTypeNames());
    }
    // Both flags are read before the type is looked at, so a flag that is not a boolean is
    // reported as such even on a reference property.
    property.isArray = Flag(entry, "array", place);
    bool isKey = Flag(entry, "key", place);
    if (property.type == TCIMValue::TType::Reference) {
      property.referenceClass = Text(entry, "referenceClass", place);
      // Mere presence counts: "array": false is refused on a reference as well.
      if (entry.Contains("array")) Fail(TPlace(place, "array"), "a reference property is never an array");
      if (entry.Contains("key")) Fail(TPlace(place, "key"), "a reference property is always a key; leave 'key' out");
      if (FindClass(property.referenceClass) == nullptr) {
        Fail(TPlace(place, "referenceClass"), "unknown class " + Quote(property.referenceClass));
      }
    } else if (entry.Contains("referenceClass")) {
      Fail(TPlace(place, "referenceClass"), "only a property of type 'reference' has a reference class");
    }
    if (isKey && property.isArray) Fail(TPlace(place, "array"), "a key property cannot be an array");
    // All checks on the entry's members except its qualifiers are done by now, so what the builder
    // still refuses is reported at the property as a whole.
    Build(place, [&] {
      if (property.type == TCIMValue::TType::Reference) {
        classBuilder.Reference(name, property.referenceClass);
      } else if (isKey) {
        classBuilder.Key(name, property.type);
      } else {
        classBuilder.Property(name, property.type, property.isArray);
      }
    });
    // The order of declaration matters here: it decides which of an association's two ends belongs
    // to which reference.
    if (property.type == TCIMValue::TType::Reference) fileClass.references.push_back(name);
    // Its own declaration hides an inherited one of the name.
    fileClass.properties.insert_or_assign(name, std::move(property));
    ReadQualifiers(entry, place, [&](const std::string& qualifier, TCIMValue value) {
      classBuilder.PropertyQualifier(qualifier, std::move(value));
    });
  }

  // The value's place and what was expected are made into text only when it fails: a file passes
  // here with every value it holds. The value's text is taken, not copied.
  TCIMValue Scalar(TFileValue& value, TCIMValue::TType type, const TPlace& place) const {
    // A lambda, so that the text is built only on the way to Fail.
    const auto expected = [type] { return std::string("expected ") + FileTypeName(type) + ", found "; };
    switch (type) {
      case TCIMValue::TType::Boolean:
        if (value.kind != TKind::Boolean) Fail(place, expected() + KindOf(value));
        return TCIMValue::Boolean(value.boolean);
      case TCIMValue::TType::SignedInteger:
        if (value.kind == TKind::Integer) return TCIMValue::Signed(value.integer);
        if (value.kind == TKind::Unsigned) {
          std::uint64_t number = value.unsignedNumber;
          // The largest sint64, 9223372036854775807, passes; one more is refused rather than
          // wrapped to a negative number.
          if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(place, std::to_string(number) + " is out of the range of sint64");
          }
          return TCIMValue::Signed(static_cast<std::int64_t>(number));
        }
        // Fail does not return, so control does not run on into the next case.
        Fail(place, expected() + KindOf(value));
      case TCIMValue::TType::UnsignedInteger:
        if (value.kind == TKind::Unsigned) return TCIMValue::Unsigned(value.unsignedNumber);
        // Told apart from the other kinds so that the message can show the number itself.
        if (value.kind == TKind::Integer) Fail(place, expected() + "the negative number " + std::to_string(value.integer));
        Fail(place, expected() + KindOf(value));
      case TCIMValue::TType::Real:
        // Unlike the integer types, a real takes a number of more than one kind, so it need not be
        // written with a fraction.
        if (!value.IsNumber()) Fail(place, expected() + KindOf(value));
        return TCIMValue::Real(value.Real());
      case TCIMValue::TType::String:
        if (value.kind != TKind::String) Fail(place, expected() + KindOf(value));
        return TCIMValue::String(std::move(value.text));
      case TCIMValue::TType::DateTime: {
        if (value.kind != TKind::String) Fail(place, expected() + KindOf(value));
        // Checked before the text is moved out, since the message quotes it.
        if (!IsCIMDateTime(value.text)) {
          Fail(place, Quote(value.text) + " is not a CIM datetime such as '20261222164605.000000+000'");
        }
        return TCIMValue::DateTime(std::move(value.text));
      }
      // Types without a value form end here. References do not get this far from an instance or
      // association, because Properties refuses them first.
      default: Fail(place, std::string("a ") + FileTypeName(type) + " cannot be given as a value here");
    }
  }

  TCIMValue Value(TFileValue& value, const TFileProperty& property, const TPlace& place) const {
    // Null is accepted for every declared type, arrays included, and gives an empty value. A null
    // inside an array is not covered: it goes to Scalar as an element.
    if (value.kind == TKind::Null) return TCIMValue();
    if (!property.isArray) {
      if (value.kind == TKind::Array) Fail(place, std::string("expected ") + FileTypeName(property.type) + ", found an array");
      return Scalar(value, property.type, place);
    }
    if (value.kind != TKind::Array) {
      Fail(place, std::string("expected an array of ") + FileTypeName(property.type) + ", found " + KindOf(value));
    }
    // The type comes from the declaration, so an empty array is fine here, unlike in a qualifier.
    std::vector<TCIMValue> elements;
    elements.reserve(value.Elements().size());
    for (std::size_t i = 0; i < value.Elements().size(); ++i) {
      elements.push_back(Scalar(value.Elements()[i], property.type, TPlace(place, i)));
    }
    return TCIMValue::Array(property.type, std::move(elements));
  }

  // The entry's property names and texts are taken, not copied.
  TNamespaceBuilder::TPropertyValues Properties(TFileValue& entry, const TFileClass& fileClass,
                                                const std::string& className, const TPlace& place) const {
    TNamespaceBuilder::TPropertyValues values;
    TFileValue* properties = entry.Find("properties");
    // Properties that the entry leaves out are not reported here; only those given are checked.
    if (properties == nullptr) return values;
    const TPlace at(place, "properties");
    ExpectKind(*properties, TKind::Object, at);
    values.reserve(properties->Members().size());
    for (TFileValue::TMember& property : properties->Members()) {
      const TPlace propertyAt(at, property.first);
      const TFileProperty* declaration = FindProperty(fileClass, property.first);
      if (declaration == nullptr) Fail(propertyAt, "class " + Quote(className) + " has no property " + Quote(property.first));
      // An inherited reference is caught as well, since the class's properties include the
      // inherited ones.
      if (declaration->type == TCIMValue::TType::Reference) {
        Fail(propertyAt, "reference " + Quote(property.first) + " is given by the association's 'ends'");
      }
      // The name is moved only after the value is read: propertyAt points at it, and a fault in
      // the value is reported with it.
      TCIMValue value = Value(property.second, *declaration, propertyAt);
      values.emplace_back(std::move(property.first), std::move(value));
    }
    return values;
  }

  // The class of an instance or association entry, checked against wantAssociation.
  const TFileClass& EntryClass(const TFileValue& entry, const TPlace& place, bool wantAssociation) const {
    // Instances and associations share this check, so that each is listed under its own member.
    // The class returned is owned by the map, not by the entry.
    const std::string& className = Text(entry, "class", place);
    const TFileClass* fileClass = FindClass(className);
    const TPlace at(place, "class");
    if (fileClass == nullptr) Fail(at, "unknown class " + Quote(className));
    if (fileClass->isAssociation && !wantAssociation) {
      Fail(at, "class " + Quote(className) + " is an association; list its instances under /associations");
    }
    if (!fileClass->isAssociation && wantAssociation) Fail(at, "class " + Quote(className) + " is not an association");
    return *fileClass;
  }

  void ReadInstance(TFileValue& entry, const TPlace& place, std::size_t index) {
    CheckMembers(entry, place, {"id", "class", "properties"});
    const TFileClass& fileClass = EntryClass(entry, place, false);
    // EntryClass has already made sure that "class" is there and is a text. Properties moves
    // things out of "properties" only, so this reference and id stay intact.
    const std::string& className = entry.Find("class")->text;
    const std::string* id = nullptr;
    if (entry.Contains("id")) {
      id = &Text(entry, "id", place);
      auto earlier = instancesById.find(*id);
      // Looked up before the instance is added, so a repeated id fails before the builder is
      // touched. If entries 3 and 7 share an id, the fault is at /instances/7/id and names
      // /instances/3.
      if (earlier != instancesById.end()) {
        Fail(TPlace(place, "id"), "id " + Quote(*id) + " is taken already by /instances/" +
                                      std::to_string(earlier->second.index));
      }
    }
    TNamespaceBuilder::TPropertyValues values = Properties(entry, fileClass, className, place);
    std::string path = Build(place, [&] { return builder->AddInstance(className, std::move(values)); });
    // Entered only once the builder has accepted the instance and given its path. An instance
    // without an id is in the namespace all the same, but no association can name it.
    if (id != nullptr) instancesById.emplace(*id, TFileInstance{std::move(path), className, index});
  }

  void ReadAssociation(TFileValue& entry, const TPlace& place) {
    CheckMembers(entry, place, {"class", "ends", "properties"});
    const TFileClass& fileClass = EntryClass(entry, place, true);
    const std::string& className = entry.Find("class")->text;
    std::vector<std::string> references = References(className);
    // Inherited references count, so a subclass that declares none of its own still has the two of
    // its super class.
    if (references.size() != 2) {
      Fail(TPlace(place, "class"), "association " + Quote(className) + " declares " +
                                       std::to_string(references.size()) + " reference properties instead of two");
    }
    const TPlace endsAt(place, "ends");
    const TFileValue* ends = entry.Find("ends");
    if (ends == nullptr) Fail(place, "missing member 'ends'");
    // One message covers both the wrong kind and the wrong count.
    if (ends->kind != TKind::Array || ends->Elements().size() != 2) Fail(endsAt, "expected an array of two instance ids");
    // Pointers into instancesById, which does not change while an association is read.
    const std::string* paths[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
      const TPlace endAt(endsAt, i);
      ExpectKind(ends->Elements()[i], TKind::String, endAt);
      const std::string& id = ends->Elements()[i].text;
      auto end = instancesById.find(id);
      if (end == instancesById.end()) Fail(endAt, "no instance has the id " + Quote(id));
      // The property is found for certain: ReadProperty enters each reference among the properties
      // too, and subclasses copy them.
      const std::string& wanted = FindProperty(fileClass, references[i])->referenceClass;
      // An instance of a subclass of the wanted class is accepted as well.
      if (!IsA(end->second.className, wanted)) {
        Fail(endAt, "instance " + Quote(id) + " is a " + end->second.className + ", but reference " +
                        Quote(references[i]) + " of " + className + " needs a " + wanted);
      }
      paths[i] = &end->second.path;
    }
    TNamespaceBuilder::TPropertyValues values = Properties(entry, fileClass, className, place);
    // The first id goes with the first reference in the order of References, the second with the
    // second; swapping them would turn the association round.
    Build(place, [&] { return builder->Associate(className, *paths[0], *paths[1], values); });
  }
  std::string sourceName;
  // Null until ReadName.
  std::unique_ptr<TNamespaceBuilder> builder;
  // By name. The classes are const and shared, because the cache and other readers may hold the
  // same ones.
  std::unordered_map<std::string, std::shared_ptr<const TFileClass>> classes;
  std::string classKey;  // of the class entry being read
  // Only instances that gave an id.
  std::unordered_map<std::string, TFileInstance> instancesById;
};

// These names appear in the pointers of messages, and must match those that ReadMemberName
// accepts.
const char* EntryListName(TEntryList list) {
  switch (list) {
    case TEntryList::Classes: return "classes";
    case TEntryList::Instances: return "instances";
    case TEntryList::Associations: return "associations";
  }
  // Reached only for a value that is none of the enumerators.
  return "";
}

TNamespaceFileReader::TNamespaceFileReader(const std::string& sourceName)
    : state(std::make_unique<TNamespaceReaderState>(sourceName)) {}

// Defined here, where TNamespaceReaderState is complete, because deleting the state needs the
// whole type.
TNamespaceFileReader::~TNamespaceFileReader() = default;

void TNamespaceFileReader::ReadTopLevel(TFileValue::TKind kind) { state->ReadTopLevel(kind); }

void TNamespaceFileReader::ReadMemberName(const std::string& name) { state->ReadMemberName(name); }

void TNamespaceFileReader::ReadName(const TFileValue* name) { state->ReadName(name); }

void TNamespaceFileReader::ReadList(TEntryList list, TFileValue& entries) { state->ReadList(list, entries); }

// The index is the entry's position in its list, counted from 0; it is used for messages and does
// not affect what is built.
void TNamespaceFileReader::ReadEntry(TEntryList list, TFileValue& entry, std::size_t index) {
  state->ReadEntry(list, entry, index);
}

// To be called after the last entry, since entries read later go to the same builder.
NORXNXA20::PCIMNamespace TNamespaceFileReader::Build() { return state->Build(); }

}  // namespace NCimreport::NNamespaceFile
