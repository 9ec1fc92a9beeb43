// Values as one line of text, for the cells the report driver fills itself.
#include "platform/report/report_driver_sections.h"
#include "platform/report/value_text.h"

namespace NReportDriver {

// Turns CIM values into one line, either raw through ToString or, in ShownText, through NValueText
// with units and escaping.
std::string ValueText(const NORXNXA20::TCIMValue& value, const std::string& separator) {
  if (!value.IsArray()) {
    return value.ToString();
  }
  std::string text;
  for (const NORXNXA20::TCIMValue& element : value.GetElements()) {
    // Tests the text so far, not the position: with ", " the elements "", "a", "b" give "a, b",
    // but "a", "", "b" give "a, , b".
    if (!text.empty()) {
      text += separator;
    }
    text += element.ToString();
  }
  return text;
}

std::string PropertyText(const NORXNXA20::PCIMInstance& instance, const std::string& name,
                         const std::string& separator) {
  return ValueText(instance->GetPropertyValue(name, NORXNXA20::TCIMContext()), separator);
}

std::string ShownText(const NORXNXA20::PCIMInstance& instance, const std::string& name, const std::string& separator) {
  // False leaves out exact byte counts.
  return NValueText::ShownText(instance, name, false, separator);
}

}  // namespace NReportDriver
