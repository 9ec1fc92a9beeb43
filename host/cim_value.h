// TCIMValue, the host core's value type, and the context map that every boundary passes by value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/visibility.h"

namespace NORXNXA20 {

// A CIM value: null, a scalar, or an array of scalars of one type.
class HOST_API TCIMValue {
 public:
  enum class TType { Null, Boolean, SignedInteger, UnsignedInteger, Real, String, DateTime, Reference };

  TCIMValue();  // null
  TCIMValue(const char* text);         // NOLINT(google-explicit-constructor): a string value
  TCIMValue(const std::string& text);  // NOLINT(google-explicit-constructor): a string value

  static TCIMValue Boolean(bool value);
  static TCIMValue Signed(std::int64_t value);
  static TCIMValue Unsigned(std::uint64_t value);
  static TCIMValue Real(double value);
  static TCIMValue String(std::string value);
  // A CIM datetime text such as "20261222164605.000000+000".
  static TCIMValue DateTime(std::string value);
  // An object path naming an instance of the same namespace.
  static TCIMValue Reference(std::string objectPath);
  // An array whose elements all have elementType; elements of another type are refused
  // with std::invalid_argument.
  static TCIMValue Array(TType elementType, std::vector<TCIMValue> elements);

  TType GetType() const { return type; }  // for an array, its element type
  bool IsNull() const { return type == TType::Null; }
  bool IsArray() const { return isArray; }
  // The elements of an array (none for a scalar). Copies of a value share them: they never change
  // once the array is made, so an array of a million elements is never copied whole.
  const std::vector<TCIMValue>& GetElements() const;

  // Scalar accessors; each throws std::logic_error when the value is of another type.
  bool GetBoolean() const;
  std::int64_t GetSigned() const;
  std::uint64_t GetUnsigned() const;
  double GetReal() const;
  const std::string& GetText() const;  // String, DateTime and Reference

  // The value as text: integers in decimal, booleans "true"/"false", reals in the shortest form
  // that reads back the same, arrays with "," between the elements, null as the empty text.
  std::string ToString() const;

  friend HOST_API bool operator==(const TCIMValue& a, const TCIMValue& b);
  friend bool operator!=(const TCIMValue& a, const TCIMValue& b) { return !(a == b); }

 private:
  TType type = TType::Null;
  bool isArray = false;
  bool boolean = false;
  std::int64_t signedNumber = 0;
  std::uint64_t unsignedNumber = 0;
  double real = 0.0;
  std::string text;
  std::shared_ptr<const std::vector<TCIMValue>> elements;  // null for a scalar
};

// The context map: named values ordered by plain byte-wise comparison of their keys.
typedef std::map<std::string, TCIMValue> TCIMContext;

}  // namespace NORXNXA20
