// The property values that cells show: read from an instance, or from the instances that an
// association links to it.
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "platform/report/property_text.h"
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

std::string NReportText::PropertyValueText(const NORXNXA20::PCIMInstance& instance, const std::string& name,
                                           const std::string& separator) {
  const NORXNXA20::TCIMValue value = instance->GetPropertyValue(name, NORXNXA20::TCIMContext());
  std::string result;
  AppendValueText(value, separator, result);
  return result;
}

std::string TWriter::GetPropertyValue(PCIMInstance instance, std::string name, std::string separator) {
  return NReportText::PropertyValueText(instance, name, separator);
}

std::string TWriter::GetPropertyValueFromAssociation(PCIMInstance instance, std::string name,
                                                     std::string associationClass, std::string target,
                                                     std::string separator) {
  const std::string path = instance->GetObjectPath(TCIMContext());
  const std::vector<PCIMInstance> associated =
      cimNamespace->GetAssociators(path, associationClass, target, TCIMContext());
  std::string result;
  bool any = false;
  for (const PCIMInstance& other : associated) {
    const NORXNXA20::TCIMValue value = other->GetPropertyValue(name, TCIMContext());
    const std::string::size_type before = result.size();
    if (any) {
      result += separator;
    }
    AppendValueText(value, separator, result);
    // An associated instance without a value adds nothing, not an empty line.
    if (result.size() == before + (any ? separator.size() : 0)) {
      result.resize(before);
      continue;
    }
    any = true;
  }
  return result;
}
