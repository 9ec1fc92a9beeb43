// The schema of every class the collector writes, as data: properties, types, keys, display
// names, units, volatility and array order, declared once and used by each collector that fills a class.
#pragma once

#include <string>
#include <vector>

#include "collector/inventory_api.h"
#include "platform/nxacore/cim_model.h"

namespace NInventory {

// The units a property's values are stored in, the values of its "PUnit" qualifier.
namespace NUnit {
constexpr const char* kByte = "byte";
constexpr const char* kMegahertz = "hertz * 10^6";
constexpr const char* kMegabitPerSecond = "bit / second * 10^6";
constexpr const char* kSecond = "second";
constexpr const char* kPercent = "percent";
constexpr const char* kMicrowattHour = "watt hour * 10^-6";
constexpr const char* kMicroampereHour = "ampere hour * 10^-6";
}  // namespace NUnit

struct TPropertySchema {
  // kUnordered: an array whose order means nothing (flags, addresses), compared as a set.
  enum TFlag : unsigned { kKey = 1, kArray = 2, kVolatile = 4, kUnordered = 8 };

  std::string name;
  NORXNXA20::TCIMValue::TType type;
  std::string displayName;
  std::string unit;  // empty when the value has none
  unsigned flags = 0;
  std::string referencedClass;  // for the reference properties of an association
  // When the value needs a person, as the "Attention" qualifier gives it to every report that
  // reads the namespace (docs/inventory-classes.md): "OP OPERAND", OP one of ">", ">=", "<" (as
  // numbers), "!=" (as text), "^=" (the text starts with), "~=" (the text holds the word) or "!in"
  // (the text is none of the words), OPERAND a number, a text, or "{Property}" for another value of
  // the instance; "members PROPERTY OP OPERAND" tests the instances of the class that the
  // value's elements name by key. Empty: never.
  std::string attention;

  bool IsKey() const { return (flags & kKey) != 0; }
  bool IsArray() const { return (flags & kArray) != 0; }
  bool IsVolatile() const { return (flags & kVolatile) != 0; }
  bool IsUnordered() const { return (flags & kUnordered) != 0; }
};

struct TClassSchema {
  std::string name;
  std::string superClass;  // empty for a root class
  std::string displayName;
  bool isAssociation = false;
  std::vector<TPropertySchema> properties;  // its own, after those of the super class
};

// Every class, super classes before the classes derived from them.
INVENTORY_API const std::vector<TClassSchema>& InventorySchema();
// The schema of a class; std::invalid_argument for a class that has none.
INVENTORY_API const TClassSchema& FindClassSchema(const std::string& className);
// Declares the class (and its super classes) in the builder as its schema describes, unless
// the builder has it already.
void DefineSchemaClass(NORXNXA20::TNamespaceBuilder& builder, const std::string& className);

}  // namespace NInventory
