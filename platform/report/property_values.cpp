// The property values that cells show: read from an instance, or from the instances that an
// association links to it.
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "writer/writer.h"

namespace {

// Appends the value's text to the result; array elements are joined with the separator. The
// result grows in place, so a long array costs time linear in its text.
void AppendValueText(const NORXNXA20::TCIMValue& value, const std::string& separator, std::string& result) {
  if (!value.IsArray()) {
    result += value.ToString();
    return;
  }
  bool first = true;
  for (const NORXNXA20::TCIMValue& element : value.GetElements()) {
    if (!first) {
      result += separator;
    }
    first = false;
    result += element.ToString();
  }
}

}  // namespace

std::string TWriter::GetPropertyValue(PCIMInstance instance, std::string name, std::string separator) {
  const NORXNXA20::TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  std::string result;
  if (!value.IsNull()) {
    AppendValueText(value, separator, result);
  }
  return result;
}

std::string TWriter::GetPropertyValueFromAssociation(PCIMInstance instance, std::string name,
                                                     std::string associationClass, std::string target,
                                                     std::string separator) {
  const std::string path = instance->GetObjectPath(TCIMContext());
  const std::vector<PCIMInstance> associated =
      cimNamespace->GetAssociators(path, associationClass, target, TCIMContext());
  std::string result;
  for (const PCIMInstance& other : associated) {
    const NORXNXA20::TCIMValue value = other->GetPropertyValue(name, TCIMContext());
    // An associated instance without the property adds nothing, not an empty line.
    if (value.IsNull() || (value.IsArray() && value.GetElements().empty())) {
      continue;
    }
    if (!result.empty()) {
      result += separator;
    }
    AppendValueText(value, separator, result);
  }
  return result;
}
