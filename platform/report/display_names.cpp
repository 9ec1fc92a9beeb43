// The names under which properties appear: display names and column header labels.
#include <string>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "writer/writer.h"

std::string TWriter::GetDisplayName(NORXNXA20::PCIMConstPropertyDecl declaration) {
  const NORXNXA20::TCIMValue qualifier = declaration->GetQualifier("DisplayName", TCIMContext());
  if (!qualifier.IsNull()) {
    std::string text = qualifier.ToString();
    if (!text.empty()) {
      return text;
    }
  }
  return declaration->GetPropertyName(TCIMContext());
}

std::string TWriter::GetTableHeaderLabel(NORXNXA20::ICIMClass& cimClass, TReportProperty property,
                                         TCIMContext context) {
  std::string label = property.GetLabel();
  if (!label.empty()) {
    return label;
  }
  const std::string name = property.GetProperty();
  const PCIMPropertyDecl declaration = cimClass.GetPropertyDecl(name, context);
  if (declaration) {
    return GetDisplayName(declaration);
  }
  return name;
}
