// The text of a property value as the report library shows it, for the library's own use.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "report/report_parameters.h"

namespace NReportText {

// The value of the instance's property name as text, array elements joined with separator;
// empty when the instance has no such property or its value is null. Raw: for sorting.
std::string PropertyValueText(const NORXNXA20::PCIMInstance& instance, const std::string& name,
                              const std::string& separator);

// The shown values of property name of the instances of class target that an instance of
// associationClass links to instance, one paragraph per element; instances without a value
// add nothing.
std::vector<std::string> AssociatedParagraphs(const NORXNXA20::PCIMNamespace& cimNamespace,
                                              const NORXNXA20::PCIMInstance& instance, const std::string& name,
                                              const std::string& associationClass, const std::string& target,
                                              bool exact);

// What the text writer's instance cell of the column shows, as paragraphs: through the
// association (the secondary target when the first gives nothing), else the instance's own value.
std::vector<std::string> ColumnParagraphs(const NORXNXA20::PCIMNamespace& cimNamespace,
                                          const NORXNXA20::PCIMInstance& instance,
                                          const TReportParameters::TReportProperty& property, bool exact);

// A numeric sensor's reading scaled by its unit modifier, with its unit unless valueOnly is set;
// or another reading of it in the same unit (a limit).
std::string NumericSensorText(const NORXNXA20::PCIMInstance& instance, bool valueOnly,
                              const std::string& reading = "CurrentReading");

// A block device that holds nothing: its Size is 0 or missing (an unused loop or zram device, an
// optical drive without a disc).
bool HoldsNothing(const NORXNXA20::PCIMInstance& device);

// The declaration's "DisplayName" qualifier, else the property name; escaped.
std::string DisplayName(const NORXNXA20::PCIMConstPropertyDecl& declaration);
// The column's label, else the display name of the property in the class, else its name; escaped.
std::string HeaderLabel(NORXNXA20::ICIMClass& cimClass, const TReportParameters::TReportProperty& property);

}  // namespace NReportText
