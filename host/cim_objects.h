// The CIM object interfaces of the host core and the shared pointers that hold them.
//
// Every operation takes a context map by value. The places of the operations in each table are
// fixed: the virtual destructor is the first operation, so GetClass is the 8th of ICIMInstance,
// GetClassName the 6th of ICIMClass, GetDeclaration the 8th of ICIMProperty and GetPropertyName
// the 11th of ICIMPropertyDecl.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "host/cim_value.h"
#include "host/visibility.h"

namespace NORXNXA20 {

class ICIMNamespace;
class ICIMClass;
class ICIMInstance;
class ICIMProperty;
class ICIMPropertyDecl;

typedef boost::shared_ptr<ICIMNamespace> PCIMNamespace;
typedef boost::shared_ptr<ICIMClass> PCIMClass;
typedef boost::shared_ptr<ICIMInstance> PCIMInstance;
typedef boost::shared_ptr<ICIMProperty> PCIMProperty;
typedef boost::shared_ptr<ICIMPropertyDecl> PCIMPropertyDecl;
typedef boost::shared_ptr<const ICIMPropertyDecl> PCIMConstPropertyDecl;

// The declaration of one property in a class.
class HOST_API ICIMPropertyDecl {
 public:
  virtual ~ICIMPropertyDecl();                                                          // 1
  virtual TCIMValue::TType GetType(TCIMContext context) const = 0;                      // 2
  virtual bool IsArray(TCIMContext context) const = 0;                                  // 3
  virtual bool IsKey(TCIMContext context) const = 0;                                    // 4
  virtual bool HasQualifier(const std::string& name, TCIMContext context) const = 0;   // 5
  // The qualifier's value; null when the declaration has no such qualifier.
  virtual TCIMValue GetQualifier(const std::string& name, TCIMContext context) const = 0;  // 6
  virtual std::vector<std::string> GetQualifierNames(TCIMContext context) const = 0;    // 7
  virtual TCIMValue GetDefaultValue(TCIMContext context) const = 0;                     // 8
  // Name of the class that declares the property.
  virtual const std::string& GetClassOrigin(TCIMContext context) const = 0;             // 9
  // For a reference property, the class it refers to; else empty.
  virtual const std::string& GetReferenceClass(TCIMContext context) const = 0;          // 10
  virtual const std::string& GetPropertyName(TCIMContext context) const = 0;            // 11
};

// A class: its name, its qualifiers and its property declarations in declaration order.
class HOST_API ICIMClass {
 public:
  virtual ~ICIMClass();                                                                  // 1
  virtual const std::string& GetSuperClassName(TCIMContext context) const = 0;          // 2
  virtual std::vector<PCIMPropertyDecl> GetPropertyDecls(TCIMContext context) const = 0;  // 3
  // Empty when the class declares no such property.
  virtual PCIMPropertyDecl GetPropertyDecl(const std::string& name, TCIMContext context) const = 0;  // 4
  virtual TCIMValue GetQualifier(const std::string& name, TCIMContext context) const = 0;  // 5
  virtual const std::string& GetClassName(TCIMContext context) const = 0;               // 6
  // True for an association class, whose instances link two instances by reference.
  virtual bool IsAssociation(TCIMContext context) const = 0;                            // 7
};

// One property of one instance: its value and its declaration.
class HOST_API ICIMProperty {
 public:
  virtual ~ICIMProperty();                                                               // 1
  virtual const std::string& GetName(TCIMContext context) const = 0;                    // 2
  virtual TCIMValue GetValue(TCIMContext context) const = 0;                            // 3
  virtual TCIMValue::TType GetType(TCIMContext context) const = 0;                      // 4
  virtual bool IsArray(TCIMContext context) const = 0;                                  // 5
  virtual bool IsNull(TCIMContext context) const = 0;                                   // 6
  // Object path of the instance that holds the property.
  virtual const std::string& GetInstancePath(TCIMContext context) const = 0;            // 7
  virtual PCIMPropertyDecl GetDeclaration(TCIMContext context) const = 0;               // 8
};

// An instance of a class. Its properties are those that were given a value, in the order of
// their declarations in the class.
class HOST_API ICIMInstance {
 public:
  virtual ~ICIMInstance();                                                               // 1
  virtual std::vector<PCIMProperty> GetProperties(TCIMContext context) const = 0;       // 2
  // Empty when the instance has no such property.
  virtual PCIMProperty GetProperty(const std::string& name, TCIMContext context) const = 0;  // 3
  // Null when the instance has no such property.
  virtual TCIMValue GetPropertyValue(const std::string& name, TCIMContext context) const = 0;  // 4
  // The path that names the instance in its namespace, for example "CIM_Processor.DeviceID=\"CPU0\"".
  virtual const std::string& GetObjectPath(TCIMContext context) const = 0;              // 5
  virtual bool HasProperty(const std::string& name, TCIMContext context) const = 0;     // 6
  virtual const std::string& GetClassName(TCIMContext context) const = 0;               // 7
  virtual PCIMClass GetClass(TCIMContext context) const = 0;                            // 8
};

// A namespace: classes in the order they were defined, and their instances.
class HOST_API ICIMNamespace {
 public:
  virtual ~ICIMNamespace();                                                              // 1
  virtual const std::string& GetName(TCIMContext context) const = 0;                    // 2
  virtual std::vector<std::string> GetClassNames(TCIMContext context) const = 0;        // 3
  // Empty when the namespace has no such class.
  virtual PCIMClass GetClass(const std::string& name, TCIMContext context) const = 0;   // 4
  // The instances of exactly this class, in the order they were added.
  virtual std::vector<PCIMInstance> GetInstances(const std::string& className, TCIMContext context) const = 0;  // 5
  // Empty when no instance has that path.
  virtual PCIMInstance GetInstance(const std::string& objectPath, TCIMContext context) const = 0;  // 6
  // The instances of class resultClass that an instance of associationClass links to the
  // instance at objectPath, in the order the associations were added.
  virtual std::vector<PCIMInstance> GetAssociators(const std::string& objectPath,
                                                   const std::string& associationClass,
                                                   const std::string& resultClass,
                                                   TCIMContext context) const = 0;      // 7
};

}  // namespace NORXNXA20
