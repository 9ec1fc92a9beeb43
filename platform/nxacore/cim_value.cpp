// TCIMValue: construction, typed access and conversion to text.
#include "host/cim_value.h"

#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "cim_type_name.h"

namespace NORXNXA20 {

namespace {

// Holds one typed CIM value, or an array of values of one type, and gives a scalar back only
// through the getter for its type. The factories start from a default value and set the type tag
// with the one field that belongs to it; getters, ToString and operator== look at the tag and the
// array flag before they read that field. A getter of another type converts nothing and ends in
// ThrowWrongType with std::logic_error, while a null pointer or an unfit array element is refused
// with std::invalid_argument.
[[noreturn]] void ThrowWrongType(const char* wanted, const TCIMValue& value) {
  throw std::logic_error(std::string("CIM value is not a ") + wanted + " but a " +
                         DescribeType(value.GetType(), value.IsArray()));
}

std::string RealToString(double value) {
  // 32 characters hold the longest shortest form of a double ("-2.2250738585072014e-308").
  char buffer[32];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double, whatever the locale: 0.1 gives "0.1".
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null, so result.ptr marks the end of the text.
  return std::string(buffer, result.ptr);
}

}  // namespace

TCIMValue::TCIMValue() = default;

TCIMValue::TCIMValue(const char* value) {
  // Assigning a null char pointer to a std::string is undefined behaviour, so it is refused before
  // text is touched.
  if (value == nullptr) {
    throw std::invalid_argument("CIM string value from a null pointer");
  }
  type = TType::String;
  text = value;
}

TCIMValue::TCIMValue(const std::string& value) : type(TType::String), text(value) {}

TCIMValue TCIMValue::Boolean(bool value) {
  TCIMValue result;
  result.type = TType::Boolean;
  result.boolean = value;
  return result;
}

TCIMValue TCIMValue::Signed(std::int64_t value) {
  TCIMValue result;
  result.type = TType::SignedInteger;
  result.signedNumber = value;
  return result;
}

TCIMValue TCIMValue::Unsigned(std::uint64_t value) {
  TCIMValue result;
  result.type = TType::UnsignedInteger;
  result.unsignedNumber = value;
  return result;
}

TCIMValue TCIMValue::Real(double value) {
  TCIMValue result;
  result.type = TType::Real;
  result.real = value;
  return result;
}

TCIMValue TCIMValue::String(std::string value) {
  TCIMValue result;
  result.type = TType::String;
  result.text = std::move(value);
  return result;
}

// The text is stored as given, its form unchecked. String, DateTime and Reference share the field
// text and differ only in the tag, so the same text under two tags compares unequal.
TCIMValue TCIMValue::DateTime(std::string value) {
  TCIMValue result;
  result.type = TType::DateTime;
  result.text = std::move(value);
  return result;
}

TCIMValue TCIMValue::Reference(std::string objectPath) {
  TCIMValue result;
  result.type = TType::Reference;
  result.text = std::move(objectPath);
  return result;
}

// An empty array keeps its element type: Array(Real, {}) is an array of real and differs from an
// empty array of String.
TCIMValue TCIMValue::Array(TType elementType, std::vector<TCIMValue> elements) {
  if (elementType == TType::Null) {
    throw std::invalid_argument("CIM array needs an element type other than null");
  }
  // Elements are checked before they are moved. Nested arrays are refused, and so are Null
  // elements, since elementType cannot be Null at this point.
  for (const TCIMValue& element : elements) {
    if (element.IsArray() || element.GetType() != elementType) {
      throw std::invalid_argument("CIM " + DescribeType(elementType, true) +
                                  " refuses an element of type " +
                                  DescribeType(element.GetType(), element.IsArray()));
    }
  }
  TCIMValue result;
  result.type = elementType;
  result.isArray = true;
  result.elements = std::make_shared<const std::vector<TCIMValue>>(std::move(elements));
  return result;
}

// A scalar has no elements and gets the static empty vector, so the returned reference is valid
// for it too and callers can loop without asking IsArray.
const std::vector<TCIMValue>& TCIMValue::GetElements() const {
  static const std::vector<TCIMValue> kNoElements;
  return elements ? *elements : kNoElements;
}

bool TCIMValue::GetBoolean() const {
  // An array carries its element type in the same tag, so type alone would let an array of boolean
  // through; each scalar getter tests isArray as well.
  if (isArray || type != TType::Boolean) ThrowWrongType("boolean", *this);
  return boolean;
}

std::int64_t TCIMValue::GetSigned() const {
  if (isArray || type != TType::SignedInteger) ThrowWrongType("signed integer", *this);
  return signedNumber;
}

std::uint64_t TCIMValue::GetUnsigned() const {
  if (isArray || type != TType::UnsignedInteger) ThrowWrongType("unsigned integer", *this);
  return unsignedNumber;
}

double TCIMValue::GetReal() const {
  if (isArray || type != TType::Real) ThrowWrongType("real", *this);
  return real;
}

const std::string& TCIMValue::GetText() const {
  bool textual = type == TType::String || type == TType::DateTime || type == TType::Reference;
  if (isArray || !textual) ThrowWrongType("string, datetime or reference", *this);
  return text;
}

std::string TCIMValue::ToString() const {
  // Elements are joined without quotes or spaces: the unsigned numbers 1, 2 and 3 give "1,2,3". An
  // empty array gives empty text, as Null does.
  if (isArray) {
    std::string joined;
    const std::vector<TCIMValue>& all = GetElements();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i > 0) joined += ',';
      joined += all[i].ToString();
    }
    return joined;
  }
  switch (type) {
    case TType::Null: return std::string();
    case TType::Boolean: return boolean ? "true" : "false";
    case TType::SignedInteger: return std::to_string(signedNumber);
    case TType::UnsignedInteger: return std::to_string(unsignedNumber);
    case TType::Real: return RealToString(real);
    case TType::String:
    case TType::DateTime:
    case TType::Reference: return text;
  }
  return std::string();
}

bool operator==(const TCIMValue& a, const TCIMValue& b) {
  // Types must match before values count: Signed(1) and Unsigned(1) are unequal.
  if (a.type != b.type || a.isArray != b.isArray) return false;
  // Arrays that share one vector are equal at once; others are compared element by element,
  // through this operator again.
  if (a.isArray) return a.elements == b.elements || a.GetElements() == b.GetElements();
  switch (a.type) {
    case TCIMValue::TType::Null: return true;
    case TCIMValue::TType::Boolean: return a.boolean == b.boolean;
    case TCIMValue::TType::SignedInteger: return a.signedNumber == b.signedNumber;
    case TCIMValue::TType::UnsignedInteger: return a.unsignedNumber == b.unsignedNumber;
    case TCIMValue::TType::Real: return a.real == b.real;
    case TCIMValue::TType::String:
    case TCIMValue::TType::DateTime:
    case TCIMValue::TType::Reference: return a.text == b.text;
  }
  return false;
}

}  // namespace NORXNXA20
