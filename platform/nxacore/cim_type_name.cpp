// Names of the CIM value types for messages.
#include "cim_type_name.h"

namespace NORXNXA20 {

namespace {

// Gives the lower-case words for a value type; DescribeType, the entry point for other files, puts
// "array of " before them for an array.
const char* TypeName(TCIMValue::TType type) {
  // Without a default label, a compiler's switch warning can name an enumerator that has no word
  // here; a value outside the enumerators leaves the switch and gives "unknown".
  switch (type) {
    case TCIMValue::TType::Null: return "null";
    case TCIMValue::TType::Boolean: return "boolean";
    case TCIMValue::TType::SignedInteger: return "signed integer";
    case TCIMValue::TType::UnsignedInteger: return "unsigned integer";
    case TCIMValue::TType::Real: return "real";
    case TCIMValue::TType::String: return "string";
    case TCIMValue::TType::DateTime: return "datetime";
    case TCIMValue::TType::Reference: return "reference";
  }
  return "unknown";
}

}  // namespace

std::string DescribeType(TCIMValue::TType type, bool isArray) {
  return isArray ? std::string("array of ") + TypeName(type) : std::string(TypeName(type));
}

}  // namespace NORXNXA20
