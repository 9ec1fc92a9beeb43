// Listing of a namespace for whole-text comparisons.
#include "tests/collector/namespace_dump.h"

namespace NInventoryTest {
namespace {

using NORXNXA20::TCIMValue;

// Writes a namespace as text by walking its classes, their instances and their properties in the
// order the namespace returns them. TypeName and ValueText supply the two variable parts of a
// property line. Tests compare this text whole or search it by its indentation, so a change of
// spacing, type word or separator breaks their expected texts.
const char* TypeName(TCIMValue::TType type) {
  switch (type) {
    case TCIMValue::TType::Null: return "null";
    case TCIMValue::TType::Boolean: return "boolean";
    case TCIMValue::TType::SignedInteger: return "sint64";
    case TCIMValue::TType::UnsignedInteger: return "uint64";
    case TCIMValue::TType::Real: return "real64";
    case TCIMValue::TType::String: return "string";
    case TCIMValue::TType::DateTime: return "datetime";
    case TCIMValue::TType::Reference: return "ref";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new type is not handled.
  return "?";
}

std::string ValueText(const TCIMValue& value) {
  if (!value.IsArray()) return value.ToString();
  std::string text = "[";
  for (std::size_t i = 0; i < value.GetElements().size(); ++i) {
    text += (i == 0 ? "" : "|") + value.GetElements()[i].ToString();
  }
  return text + "]";
}

}  // namespace

std::string DumpNamespace(const NORXNXA20::PCIMNamespace& nameSpace) {
  std::string text;
  for (const std::string& className : nameSpace->GetClassNames({})) {
    const auto cimClass = nameSpace->GetClass(className, {});
    const std::string& super = cimClass->GetSuperClassName({});
    text += "class " + className + (super.empty() ? "" : " : " + super) + "\n";
    for (const auto& instance : nameSpace->GetInstances(className, {})) {
      text += "  " + instance->GetObjectPath({}) + "\n";
      for (const auto& property : instance->GetProperties({})) {
        const TCIMValue value = property->GetValue({});
        // GetType gives the element type, so an array of strings reads "string[]".
        text += "    " + property->GetName({}) + " (" + TypeName(value.GetType()) + (value.IsArray() ? "[]" : "") +
                ") = " + ValueText(value) + "\n";
      }
    }
  }
  return text;
}

}  // namespace NInventoryTest
