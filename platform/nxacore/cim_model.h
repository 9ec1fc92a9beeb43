// The host core's in-memory CIM object model and the builder that fills it. Tests, the
// namespace file loader and the live inventory collector build namespaces through this API.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "host/visibility.h"

namespace NORXNXA20 {

class TNamespaceBuilderState;
class TMemoryInstance;

// Builds one namespace. Every call that would make an inconsistent model (an unknown class or
// property, a value of the wrong type, a duplicate path, a reference to a missing instance)
// throws std::invalid_argument with a message that names the offending item, and leaves the
// builder as it was.
class HOST_API TNamespaceBuilder {
 public:
  // Declares the properties of one class; each call adds to the class it was made for.
  class HOST_API TClassBuilder {
   public:
    // A qualifier of the class itself, such as "DisplayName" or "Description".
    TClassBuilder& Qualifier(const std::string& name, TCIMValue value);
    // Declares a property; key properties form the object path of an instance.
    TClassBuilder& Property(const std::string& name, TCIMValue::TType type, bool isArray = false);
    TClassBuilder& Key(const std::string& name, TCIMValue::TType type);
    // Declares a reference property (of an association) to instances of referencedClass.
    TClassBuilder& Reference(const std::string& name, const std::string& referencedClass);
    // A qualifier of the property declared last, such as "DisplayName".
    TClassBuilder& PropertyQualifier(const std::string& name, TCIMValue value);
    // Shorthand for PropertyQualifier("DisplayName", text).
    TClassBuilder& DisplayName(const std::string& text);

   private:
    friend class TNamespaceBuilder;
    TClassBuilder(TNamespaceBuilderState* state, std::string className);
    TNamespaceBuilderState* state;
    std::string className;
  };

  typedef std::vector<std::pair<std::string, TCIMValue>> TPropertyValues;

  explicit TNamespaceBuilder(std::string name = "root/cimv2");
  // A builder that starts with the classes of classesOf, a namespace a builder made: shared, not
  // copied, so that many namespaces of one set of classes define them once. Those classes take
  // no more declarations or qualifiers; classes defined here may derive from them.
  TNamespaceBuilder(std::string name, const PCIMNamespace& classesOf);
  ~TNamespaceBuilder();
  TNamespaceBuilder(const TNamespaceBuilder&) = delete;
  TNamespaceBuilder& operator=(const TNamespaceBuilder&) = delete;

  // Defines a class; it inherits the declarations of superClass, which must be defined already.
  TClassBuilder DefineClass(const std::string& name, const std::string& superClass = "");
  // Defines an association class; its reference properties link two instances.
  TClassBuilder DefineAssociation(const std::string& name, const std::string& superClass = "");
  // The builder of a class defined earlier, to declare more of it.
  TClassBuilder ExtendClass(const std::string& name);
  bool HasClass(const std::string& name) const;
  // A class defined here, to be adopted by other builders as it is: it takes no more
  // declarations or qualifiers from now on.
  PCIMClass ShareClass(const std::string& name);
  // Defines a class that another builder shares (ShareClass), without copying it: its super
  // class must be the very class of that name here, and the classes its references name must
  // be defined.
  void AdoptClass(const PCIMClass& sharedClass);

  // Adds an instance and returns its object path: the class name and its key values
  // ("CIM_DiskDrive.DeviceID=\"sda\""), or for a class without keys the class name and a
  // running number ("CIM_OperatingSystem.@1"). Properties keep the order of their declarations.
  std::string AddInstance(const std::string& className, const TPropertyValues& properties);
  // As above, the values taken rather than copied.
  std::string AddInstance(const std::string& className, TPropertyValues&& properties);
  // An instance that Ready worked out against the classes of a builder, for AddReady of a
  // builder that holds those very classes.
  class HOST_API TReadyInstance {
   public:
    TReadyInstance(TReadyInstance&&) noexcept;
    TReadyInstance& operator=(TReadyInstance&&) noexcept;
    ~TReadyInstance();

   private:
    friend class TNamespaceBuilderState;
    explicit TReadyInstance(boost::shared_ptr<TMemoryInstance> made);
    boost::shared_ptr<TMemoryInstance> instance;  // of no path yet where its class has no keys
  };
  // What AddInstance checks of an instance against its class alone, its values taken: throws as
  // AddInstance does and changes nothing. Its path, its references' targets and its number
  // among the instances of a class without keys are the business of AddReady. Several threads
  // may make instances ready at once, of classes this builder shares and no longer declares.
  TReadyInstance Ready(const std::string& className, TPropertyValues&& properties) const;
  // Adds an instance made ready, as AddInstance adds it, and returns its object path. Throws
  // std::invalid_argument, the instance not added, where its class is not the very one of that
  // name here, where a reference names a missing instance, or where its path is taken.
  std::string AddReady(TReadyInstance&& ready);
  // Adds an instance of an association class whose reference properties, in declaration
  // order, name the two instances; returns its object path.
  std::string Associate(const std::string& associationClass, const std::string& firstPath,
                        const std::string& secondPath, const TPropertyValues& properties = {});

  // The finished namespace; the builder is empty afterwards.
  PCIMNamespace Build();

 private:
  std::unique_ptr<TNamespaceBuilderState> state;
};

}  // namespace NORXNXA20
