// TNamespaceBuilder and its class builder: the public face of the builder state.
#include <utility>

#include "memory_instance.h"
#include "namespace_builder_state.h"
#include "platform/nxacore/cim_model.h"

namespace NORXNXA20 {

// Offers the chained calls with which a namespace is described, and passes them on to one
// TNamespaceBuilderState that does the checking. Defining or extending a class returns a
// TClassBuilder, which holds a plain pointer to that state and the class name, so it must not
// outlive the builder. The class is looked up by name again on each call, and a class builder kept
// past Build is refused until a class of its name exists again. Classes come first, then
// instances, then associations between them, and Build ends the round.
TNamespaceBuilder::TClassBuilder::TClassBuilder(TNamespaceBuilderState* builderState, std::string name)
    : state(builderState), className(std::move(name)) {}

TNamespaceBuilder::TClassBuilder& TNamespaceBuilder::TClassBuilder::Qualifier(const std::string& name,
                                                                              TCIMValue value) {
  state->SetClassQualifier(className, name, std::move(value));
  return *this;
}

// Passes no referenced class, so giving the Reference type here is refused; Reference is the way
// to declare one.
TNamespaceBuilder::TClassBuilder& TNamespaceBuilder::TClassBuilder::Property(const std::string& name,
                                                                             TCIMValue::TType type,
                                                                             bool isArray) {
  state->DeclareProperty(className, name, type, isArray, false, std::string());
  return *this;
}

TNamespaceBuilder::TClassBuilder& TNamespaceBuilder::TClassBuilder::Key(const std::string& name,
                                                                        TCIMValue::TType type) {
  state->DeclareProperty(className, name, type, false, true, std::string());
  return *this;
}

// References are declared as keys, so both ends of an association become part of its object path.
TNamespaceBuilder::TClassBuilder& TNamespaceBuilder::TClassBuilder::Reference(
    const std::string& name, const std::string& referencedClass) {
  state->DeclareProperty(className, name, TCIMValue::TType::Reference, false, true, referencedClass);
  return *this;
}

// Applies to the property this class declared last: after Key("A") and Property("B") it qualifies
// B.
TNamespaceBuilder::TClassBuilder& TNamespaceBuilder::TClassBuilder::PropertyQualifier(
    const std::string& name, TCIMValue value) {
  state->SetPropertyQualifier(className, name, std::move(value));
  return *this;
}

TNamespaceBuilder::TClassBuilder& TNamespaceBuilder::TClassBuilder::DisplayName(const std::string& text) {
  return PropertyQualifier("DisplayName", TCIMValue::String(text));
}

TNamespaceBuilder::TNamespaceBuilder(std::string name)
    : state(new TNamespaceBuilderState(std::move(name))) {}

TNamespaceBuilder::TNamespaceBuilder(std::string name, const PCIMNamespace& classesOf)
    : state(new TNamespaceBuilderState(std::move(name), classesOf)) {}

// Defaulted here, where the state's type is complete, as destroying it requires.
TNamespaceBuilder::~TNamespaceBuilder() = default;

TNamespaceBuilder::TClassBuilder TNamespaceBuilder::DefineClass(const std::string& name,
                                                                const std::string& superClass) {
  state->DefineClass(name, superClass, false);
  return TClassBuilder(state.get(), name);
}

TNamespaceBuilder::TClassBuilder TNamespaceBuilder::DefineAssociation(const std::string& name,
                                                                      const std::string& superClass) {
  state->DefineClass(name, superClass, true);
  return TClassBuilder(state.get(), name);
}

// Checks just that the class exists. A shared class passes here and is refused at the first
// declaration or qualifier.
TNamespaceBuilder::TClassBuilder TNamespaceBuilder::ExtendClass(const std::string& name) {
  state->RequireClass(name);
  return TClassBuilder(state.get(), name);
}

bool TNamespaceBuilder::HasClass(const std::string& name) const { return state->HasClass(name); }

PCIMClass TNamespaceBuilder::ShareClass(const std::string& name) { return state->ShareClass(name); }

void TNamespaceBuilder::AdoptClass(const PCIMClass& sharedClass) { state->AdoptClass(sharedClass); }

// Copies the caller's values, since the state moves them into the instance; the overload below
// gives them up instead.
std::string TNamespaceBuilder::AddInstance(const std::string& className,
                                           const TPropertyValues& properties) {
  return state->AddInstance(className, properties);
}

std::string TNamespaceBuilder::AddInstance(const std::string& className, TPropertyValues&& properties) {
  return state->AddInstance(className, std::move(properties));
}

TNamespaceBuilder::TReadyInstance::TReadyInstance(boost::shared_ptr<TMemoryInstance> made)
    : instance(std::move(made)) {}

// Moving leaves the source without an instance, and AddReady refuses such an empty one.
TNamespaceBuilder::TReadyInstance::TReadyInstance(TReadyInstance&&) noexcept = default;

TNamespaceBuilder::TReadyInstance& TNamespaceBuilder::TReadyInstance::operator=(TReadyInstance&&) noexcept = default;

TNamespaceBuilder::TReadyInstance::~TReadyInstance() = default;

// Leaves the namespace as it is: the instance is checked against its class and given its path,
// while its references wait for AddReady.
TNamespaceBuilder::TReadyInstance TNamespaceBuilder::Ready(const std::string& className,
                                                           TPropertyValues&& properties) const {
  return state->Ready(className, std::move(properties));
}

std::string TNamespaceBuilder::AddReady(TReadyInstance&& ready) { return state->AddReady(std::move(ready)); }

// The first path goes to the association's first reference property and the second path to its
// second, so their order matters.
std::string TNamespaceBuilder::Associate(const std::string& associationClass,
                                         const std::string& firstPath, const std::string& secondPath,
                                         const TPropertyValues& properties) {
  return state->Associate(associationClass, firstPath, secondPath, properties);
}

PCIMNamespace TNamespaceBuilder::Build() { return state->Build(); }

}  // namespace NORXNXA20
