// The names under which properties appear: display names and column header labels, escaped.
#include <string>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "text_rules/control_escape.h"
#include "platform/report/property_text.h"
#include "platform/report/value_text.h"
#include "writer/writer.h"

namespace {

// Units that display names carried before values were shown in their units.
const char* const kUnitSuffixes[] = {" (bytes)", " (seconds)", " (MHz)", " (Mb/s)", " (MT/s)", " (%)"};

std::string WithoutUnitSuffix(std::string text) {
  for (const char* suffix : kUnitSuffixes) {
    const std::string ending = suffix;
    if (text.size() > ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0) {
      text.erase(text.size() - ending.size());
      break;
    }
  }
  return text;
}

}  // namespace

std::string NReportText::DisplayName(const NORXNXA20::PCIMConstPropertyDecl& declaration) {
  const NORXNXA20::TCIMValue qualifier = declaration->GetQualifier("DisplayName", NORXNXA20::TCIMContext());
  if (!qualifier.IsNull()) {
    std::string text = qualifier.ToString();
    if (!text.empty()) {
      // The value shows its unit itself: "Size", not "Size (bytes)".
      if (NValueText::ShowsUnit(declaration)) text = WithoutUnitSuffix(std::move(text));
      return NControlEscape::EscapeControls(text);
    }
  }
  return NControlEscape::EscapeControls(declaration->GetPropertyName(NORXNXA20::TCIMContext()));
}

std::string NReportText::HeaderLabel(NORXNXA20::ICIMClass& cimClass, TReportParameters::TReportProperty property) {
  std::string label = property.GetLabel();
  if (!label.empty()) {
    return NControlEscape::EscapeControls(label);
  }
  const std::string name = property.GetProperty();
  const NORXNXA20::PCIMPropertyDecl declaration = cimClass.GetPropertyDecl(name, NORXNXA20::TCIMContext());
  if (declaration) {
    return DisplayName(declaration);
  }
  return NControlEscape::EscapeControls(name);
}

std::string TWriter::GetDisplayName(NORXNXA20::PCIMConstPropertyDecl declaration) {
  return NReportText::DisplayName(declaration);
}

std::string TWriter::GetTableHeaderLabel(NORXNXA20::ICIMClass& cimClass, TReportProperty property, TCIMContext) {
  return NReportText::HeaderLabel(cimClass, std::move(property));
}
