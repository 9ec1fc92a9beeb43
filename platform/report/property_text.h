// The text of a property value as the report library shows it, for the library's own use.
#pragma once

#include <string>

#include "host/cim_objects.h"

namespace NReportText {

// The value of the instance's property name as text, array elements joined with separator;
// empty when the instance has no such property or its value is null.
std::string PropertyValueText(const NORXNXA20::PCIMInstance& instance, const std::string& name,
                              const std::string& separator);

}  // namespace NReportText
