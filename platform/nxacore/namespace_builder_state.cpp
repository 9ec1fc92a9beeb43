// TNamespaceBuilderState: the namespace under construction and what the builder checks against.
#include "namespace_builder_state.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "cim_type_name.h"
#include "object_path.h"

namespace NORXNXA20 {

namespace {

// Grows a namespace step by step and throws std::invalid_argument for a step that breaks its
// rules. For an instance, CheckedValues matches the values to declarations, KeyedPath forms the
// path from the keys and Insert files the result in the model. Ready and AddReady split this work,
// leaving the checks that depend on other instances to the second call. Records kept by class name
// beside the model tell which classes are shared, have subclasses or hold unkeyed instances, and
// which property was declared last. Build hands the model over and clears those records.
[[noreturn]] void Refuse(const std::string& message) { throw std::invalid_argument(message); }

std::string Quote(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// The model takes its name from the member, as the parameter has been moved from by then;
// namespaceName must therefore be declared before model. The member also names the fresh model
// that Build makes.
TNamespaceBuilderState::TNamespaceBuilderState(std::string name)
    : namespaceName(std::move(name)), model(new TMemoryNamespace(namespaceName)) {}

TNamespaceBuilderState::TNamespaceBuilderState(std::string name, const PCIMNamespace& classesOf)
    : TNamespaceBuilderState(std::move(name)) {
  const auto* source = dynamic_cast<const TMemoryNamespace*>(classesOf.get());
  // A null pointer ends here too, since the cast then yields null.
  if (source == nullptr) Refuse("the classes to share must be of a namespace a builder made");
  // Each class after its super class, as the namespace holds them: nothing to define again.
  for (const std::string& className : source->GetClassNames(TCIMContext())) {
    const boost::shared_ptr<TMemoryClass>& shared = *source->FindClass(className);
    // Both namespaces hold the same class object, so a change to it would show in both; the record
    // in sharedClasses makes FindOwnClass refuse one.
    model->AddClass(shared);
    sharedClasses.insert(className);
  }
}

// The reference is to the class object and not to its slot in the model, so it stays valid when
// more classes are added.
TMemoryClass& TNamespaceBuilderState::FindClass(const std::string& name) const {
  const boost::shared_ptr<TMemoryClass>* found = model->FindClass(name);
  if (found == nullptr) Refuse("unknown class " + Quote(name));
  return **found;
}

// Changes to a class's properties and qualifiers pass through here, which is what keeps a shared
// class as it was when shared.
TMemoryClass& TNamespaceBuilderState::FindOwnClass(const std::string& name) const {
  TMemoryClass& memoryClass = FindClass(name);
  if (sharedClasses.count(name) != 0) {
    Refuse("class " + Quote(name) + " is shared with another namespace and takes no more");
  }
  return memoryClass;
}

bool TNamespaceBuilderState::HasClass(const std::string& name) const {
  return model->FindClass(name) != nullptr;
}

// The result is dropped on purpose: the call is made for the exception on an unknown name.
void TNamespaceBuilderState::RequireClass(const std::string& name) const { FindClass(name); }

// The checks come before AddClass, so a refused definition leaves the model unchanged. The super
// class must be defined first, which keeps the model's classes in an order where each follows its
// super class.
void TNamespaceBuilderState::DefineClass(const std::string& name, const std::string& superClass,
                                         bool isAssociation) {
  if (name.empty()) Refuse("a class needs a name");
  if (HasClass(name)) Refuse("class " + Quote(name) + " is defined already");
  boost::shared_ptr<const TMemoryClass> super;
  if (!superClass.empty()) {
    const boost::shared_ptr<TMemoryClass>* found = model->FindClass(superClass);
    if (found == nullptr) {
      Refuse("super class " + Quote(superClass) + " of class " + Quote(name) + " is not defined");
    }
    if ((*found)->Association() != isAssociation) {
      Refuse("class " + Quote(name) + " and its super class " + Quote(superClass) +
             " must both be associations or both not");
    }
    // A super class one below the limit is still accepted and puts the new class exactly at it;
    // one already at the limit is refused.
    if ((*found)->SuperClassCount() >= TMemoryClass::maxSuperClasses) {
      Refuse("class " + Quote(name) + " would have more than " + std::to_string(TMemoryClass::maxSuperClasses) +
             " super classes above it, the most a class may have");
    }
    super = *found;
  }
  model->AddClass(boost::shared_ptr<TMemoryClass>(new TMemoryClass(name, super, isAssociation)));
  if (!superClass.empty()) classesWithSubclasses.insert(superClass);
}

// Freezes the class in this builder as well: from now on it takes instances but no further
// properties or qualifiers. Sharing it again changes nothing.
PCIMClass TNamespaceBuilderState::ShareClass(const std::string& name) {
  const boost::shared_ptr<TMemoryClass>* found = model->FindClass(name);
  if (found == nullptr) Refuse("unknown class " + Quote(name));
  sharedClasses.insert(name);
  return *found;
}

// Takes in a class object made by another builder without copying it. Its super class and the
// classes it refers to must be here already, so adopt those first.
void TNamespaceBuilderState::AdoptClass(const PCIMClass& sharedClass) {
  const boost::shared_ptr<TMemoryClass> adopted = boost::dynamic_pointer_cast<TMemoryClass>(sharedClass);
  if (!adopted) Refuse("a class to adopt must be of a namespace a builder made");
  const std::string& name = adopted->Name();
  if (HasClass(name)) Refuse("class " + Quote(name) + " is defined already");
  if (const TMemoryClass* super = adopted->SuperClass()) {
    const boost::shared_ptr<TMemoryClass>* found = model->FindClass(super->Name());
    // Compares the objects and not just the names: another class of the same name could have
    // different declarations from those the adopted class was built on.
    if (found == nullptr || found->get() != super) {
      Refuse("super class " + Quote(super->Name()) + " of class " + Quote(name) + " is not the one defined here");
    }
  }
  for (std::size_t index : adopted->ReferenceIndices()) {
    const std::string& referenced = adopted->DeclarationAt(index)->ReferenceClass();
    // A class may refer to itself, although it is not in the model yet. Other referenced classes
    // are matched by name alone.
    if (referenced != name && !HasClass(referenced)) {
      Refuse("property " + Quote(name + "." + adopted->DeclarationAt(index)->Name()) + " refers to unknown class " +
             Quote(referenced));
    }
  }
  model->AddClass(adopted);
  sharedClasses.insert(name);
  if (adopted->SuperClass() != nullptr) classesWithSubclasses.insert(adopted->SuperClass()->Name());
}

void TNamespaceBuilderState::SetClassQualifier(const std::string& className, const std::string& name,
                                               TCIMValue value) {
  TMemoryClass& memoryClass = FindOwnClass(className);
  if (name.empty()) Refuse("a qualifier of class " + Quote(className) + " needs a name");
  memoryClass.SetQualifier(name, std::move(value));
}

// Refuses a declaration that would not fit what exists already, before anything is changed. A
// property that is neither key nor reference may still be added after the class has instances, as
// it does not affect their paths.
void TNamespaceBuilderState::DeclareProperty(const std::string& className, const std::string& name,
                                             TCIMValue::TType type, bool isArray, bool isKey,
                                             const std::string& referencedClass) {
  TMemoryClass& memoryClass = FindOwnClass(className);
  // The property as a refusal names it, made only for a refusal: most declarations are sound.
  const auto item = [&] { return "property " + Quote(className + "." + name); };
  if (name.empty()) Refuse("a property of class " + Quote(className) + " needs a name");
  if (memoryClass.FindDeclaration(name) != TMemoryClass::NoDeclaration) {
    Refuse(item() + " is declared already");
  }
  // Defining or adopting a subclass closes the property list of its super class.
  if (classesWithSubclasses.count(className) != 0) {
    Refuse(item() + " comes too late: class " + Quote(className) + " has subclasses already");
  }
  bool isReference = type == TCIMValue::TType::Reference;
  if (type == TCIMValue::TType::Null) Refuse(item() + " needs a type other than null");
  if (isReference && referencedClass.empty()) Refuse(item() + " is a reference without a class");
  if (isReference) {
    if (!memoryClass.Association()) {
      Refuse(item() + " is a reference, but class " + Quote(className) + " is not an association");
    }
    if (!HasClass(referencedClass)) {
      Refuse(item() + " refers to unknown class " + Quote(referencedClass));
    }
    // An association links two ends: with none or one reference declared another is accepted, with
    // two it is refused.
    if (memoryClass.ReferenceIndices().size() >= 2) {
      Refuse(item() + " would be a third reference of association " + Quote(className));
    }
  }
  // Keys and references make up object paths, which must not change under existing instances.
  if ((isKey || isReference) && model->HasInstances(className)) {
    // Looking at the exact class is enough, since a class with subclasses was refused above and so
    // no subclass can have instances.
    Refuse(item() + " comes too late: class " + Quote(className) + " has instances already");
  }
  auto declaration = boost::shared_ptr<TMemoryPropertyDecl>(
      new TMemoryPropertyDecl(name, type, isArray, isKey || isReference, className, referencedClass));
  memoryClass.AddDeclaration(std::move(declaration));
  // Recorded after the declaration has been added, so SetPropertyQualifier can rely on finding the
  // property.
  lastDeclaredProperty[className] = name;
}

// The target is the last property declared for this class since the last Build, even if the class
// was reopened with ExtendClass in between.
void TNamespaceBuilderState::SetPropertyQualifier(const std::string& className, const std::string& name,
                                                  TCIMValue value) {
  TMemoryClass& memoryClass = FindOwnClass(className);
  auto last = lastDeclaredProperty.find(className);
  if (last == lastDeclaredProperty.end()) {
    Refuse("qualifier " + Quote(name) + " needs a property of class " + Quote(className) +
           " declared before it");
  }
  if (name.empty()) Refuse("a qualifier of property " + Quote(className + "." + last->second) + " needs a name");
  memoryClass.DeclarationAt(memoryClass.FindDeclaration(last->second))->SetQualifier(name, std::move(value));
}

// Turns named values into pairs of declaration index and value, sorted by index and without
// repeats, as the binary search in KeyedPath needs. The values are moved out of properties, so the
// caller's list is used up, in part even after a refusal.
std::vector<std::pair<std::size_t, TCIMValue>> TNamespaceBuilderState::CheckedValues(
    const TMemoryClass& memoryClass, TNamespaceBuilder::TPropertyValues& properties, bool checkReferences) const {
  const std::string& className = memoryClass.Name();
  std::vector<std::pair<std::size_t, TCIMValue>> values;
  values.reserve(properties.size());
  for (auto& property : properties) {
    // Made only for a refusal: every value of every instance passes here.
    const auto item = [&] { return "property " + Quote(className + "." + property.first); };
    std::size_t index = memoryClass.FindDeclaration(property.first);
    if (index == TMemoryClass::NoDeclaration) {
      Refuse("class " + Quote(className) + " has no property " + Quote(property.first));
    }
    const TMemoryPropertyDecl& declaration = *memoryClass.DeclarationAt(index);
    const TCIMValue& value = property.second;
    // A null fits any declared type and is kept; for a key property KeyedPath refuses it later.
    if (!value.IsNull()) {
      if (value.IsArray() != declaration.Array() || value.GetType() != declaration.Type()) {
        Refuse(item() + " is declared " + DescribeType(declaration.Type(), declaration.Array()) +
               " but given " + DescribeType(value.GetType(), value.IsArray()));
      }
      if (checkReferences && declaration.Type() == TCIMValue::TType::Reference) CheckReference(className, declaration, value);
    }
    // The move comes after the checks because value above is a reference to the same object.
    values.emplace_back(index, std::move(property.second));
  }
  // Most instances give their values in declaration order already.
  const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(values.begin(), values.end(), byIndex)) std::stable_sort(values.begin(), values.end(), byIndex);
  // Sorting puts repeats side by side: indices 2, 0, 2 become 0, 2, 2, and the last pair is
  // refused.
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i].first == values[i - 1].first) {
      Refuse("property " + Quote(className + "." + memoryClass.DeclarationAt(values[i].first)->Name()) +
             " is given twice");
    }
  }
  return values;
}

// The target must be in the model already, so instances are added before those that refer to them.
// An instance of a subclass of the declared class is accepted.
void TNamespaceBuilderState::CheckReference(const std::string& className, const TMemoryPropertyDecl& declaration,
                                            const TCIMValue& value) const {
  const auto item = [&] { return "property " + Quote(className + "." + declaration.Name()); };
  const TMemoryInstance* target = model->FindInstance(value.GetText());
  if (target == nullptr) Refuse(item() + " refers to missing instance " + Quote(value.GetText()));
  if (!target->Class().IsA(declaration.ReferenceClass())) {
    Refuse(item() + " must refer to an instance of " + Quote(declaration.ReferenceClass()) + ", not to " +
           Quote(value.GetText()));
  }
}

// Builds the path from the key values in the order of the class's key indices. A class without
// keys gives an empty path, which Insert replaces with a numbered one.
std::string TNamespaceBuilderState::KeyedPath(const TMemoryClass& memoryClass,
                                              const std::vector<std::pair<std::size_t, TCIMValue>>& values) {
  const std::vector<std::size_t>& keyIndices = memoryClass.KeyIndices();
  if (keyIndices.empty()) return std::string();
  std::vector<std::pair<const std::string*, const TCIMValue*>> keys;
  keys.reserve(keyIndices.size());
  for (std::size_t keyIndex : keyIndices) {
    // Finds the first entry not below the key index, which need not be the key itself: with values
    // at 0 and 2, a search for key 1 stops at 2, and the comparison below reports key 1 as
    // lacking.
    auto value = std::lower_bound(values.begin(), values.end(), keyIndex,
                                  [](const auto& entry, std::size_t index) { return entry.first < index; });
    const std::string& keyName = memoryClass.DeclarationAt(keyIndex)->Name();
    if (value == values.end() || value->first != keyIndex || value->second.IsNull()) {
      Refuse("instance of class " + Quote(memoryClass.Name()) + " lacks its key property " + Quote(keyName));
    }
    // Only pointers are collected, so values must stay untouched until the path is formatted.
    keys.emplace_back(&keyName, &value->second);
  }
  return FormatObjectPath(memoryClass.Name(), keys);
}

std::string TNamespaceBuilderState::Insert(const boost::shared_ptr<TMemoryInstance>& instance) {
  const std::string& className = instance->Class().Name();
  const bool keyless = instance->Class().KeyIndices().empty();
  // The path must be set before the instance is added, because the model's index keys are views of
  // it. The first unkeyed instance of a class gets number 1, the next one 2.
  if (keyless) instance->SetPath(FormatKeylessObjectPath(className, keylessInstanceCounts[className] + 1));
  if (!model->AddInstance(instance)) Refuse("instance " + Quote(instance->Path()) + " exists already");
  // Counted after the instance is in, so a refused one uses up no number.
  if (keyless) ++keylessInstanceCounts[className];
  return instance->Path();
}

boost::shared_ptr<TMemoryInstance> TNamespaceBuilderState::MakeInstance(
    const boost::shared_ptr<TMemoryClass>& memoryClass, TNamespaceBuilder::TPropertyValues& properties,
    bool checkReferences) const {
  // The path is worked out while the values are still here; the constructor call below moves both
  // into the instance.
  std::vector<std::pair<std::size_t, TCIMValue>> values = CheckedValues(*memoryClass, properties, checkReferences);
  std::string path = KeyedPath(*memoryClass, values);
  return boost::make_shared<TMemoryInstance>(memoryClass, std::move(path), std::move(values));
}

// Takes the values by copy or move, as the caller chose, because MakeInstance empties them.
// References are checked at once.
std::string TNamespaceBuilderState::AddInstance(const std::string& className,
                                                TNamespaceBuilder::TPropertyValues properties) {
  const boost::shared_ptr<TMemoryClass>* found = model->FindClass(className);
  if (found == nullptr) Refuse("unknown class " + Quote(className));
  return Insert(MakeInstance(*found, properties, true));
}

TNamespaceBuilder::TReadyInstance TNamespaceBuilderState::Ready(const std::string& className,
                                                                TNamespaceBuilder::TPropertyValues&& properties) const {
  const boost::shared_ptr<TMemoryClass>* found = model->FindClass(className);
  if (found == nullptr) Refuse("unknown class " + Quote(className));
  // A class that may take another key would leave the path worked out here behind.
  if (sharedClasses.count(className) == 0) {
    Refuse("class " + Quote(className) + " may take more declarations: only an instance of a shared class is made ready");
  }
  // References are left unchecked here, as their targets may not have been added yet; AddReady
  // checks them against the model of that moment.
  return TNamespaceBuilder::TReadyInstance(MakeInstance(*found, properties, false));
}

std::string TNamespaceBuilderState::AddReady(TNamespaceBuilder::TReadyInstance&& ready) {
  if (!ready.instance) Refuse("an instance made ready is added once");
  // Emptying the handle first is what makes a second call with it fail above. It is also empty
  // after a refusal further down, so the instance has to be made ready anew.
  const boost::shared_ptr<TMemoryInstance> instance = std::move(ready.instance);
  const TMemoryClass& memoryClass = instance->Class();
  const boost::shared_ptr<TMemoryClass>* found = model->FindClass(memoryClass.Name());
  // The class must be the very object the instance was made with, since the values are stored by
  // that class's declaration indices and its keys formed the path.
  if (found == nullptr || found->get() != &memoryClass) {
    Refuse("instance of class " + Quote(memoryClass.Name()) + " was made ready for another class of that name");
  }
  // Makes up for the check Ready skipped. Absent or null references are passed over, though an
  // instance made by Ready has its keys and so its references set.
  for (std::size_t index : memoryClass.ReferenceIndices()) {
    const TMemoryProperty* reference = instance->FindProperty(memoryClass.DeclarationAt(index)->Name());
    if (reference != nullptr && !reference->Value().IsNull()) CheckReference(memoryClass.Name(), reference->Declaration(), reference->Value());
  }
  return Insert(instance);
}

// Adds the two paths as ordinary reference values and leaves the remaining checks to AddInstance,
// including that both instances exist and are of the declared classes.
std::string TNamespaceBuilderState::Associate(const std::string& associationClass,
                                              const std::string& firstPath, const std::string& secondPath,
                                              const TNamespaceBuilder::TPropertyValues& properties) {
  const TMemoryClass& memoryClass = FindClass(associationClass);
  if (!memoryClass.Association()) Refuse("class " + Quote(associationClass) + " is not an association");
  const std::vector<std::size_t>& references = memoryClass.ReferenceIndices();
  if (references.size() != 2) {
    Refuse("association " + Quote(associationClass) + " declares " + std::to_string(references.size()) +
           " reference properties instead of two");
  }
  TNamespaceBuilder::TPropertyValues values;
  values.reserve(properties.size() + 2);
  values.insert(values.end(), properties.begin(), properties.end());
  // The references go to the end whatever their index, as CheckedValues sorts the list. If
  // properties names one of them as well, that is refused as given twice.
  values.emplace_back(memoryClass.DeclarationAt(references[0])->Name(), TCIMValue::Reference(firstPath));
  values.emplace_back(memoryClass.DeclarationAt(references[1])->Name(), TCIMValue::Reference(secondPath));
  return AddInstance(associationClass, std::move(values));
}

PCIMNamespace TNamespaceBuilderState::Build() {
  // Takes a share of the model before the reset below, which would otherwise destroy the finished
  // namespace.
  PCIMNamespace finished = model;
  // The builder can be used again under the same name but starts empty: classes must be defined or
  // adopted anew and unkeyed instances are numbered from 1.
  model.reset(new TMemoryNamespace(namespaceName));
  lastDeclaredProperty.clear();
  classesWithSubclasses.clear();
  keylessInstanceCounts.clear();
  sharedClasses.clear();
  return finished;
}

}  // namespace NORXNXA20
