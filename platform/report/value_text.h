// A property value as the report shows it: in its unit, datetimes in UTC, booleans as yes and no,
// names beside ids, control characters escaped; one paragraph per array element.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"

namespace NValueText {

// The shown texts of the instance's property name, one per element (one for a scalar); none
// when the instance has no value for it and nothing tells why. With exact set, sizes also give
// their exact count of bytes.
std::vector<std::string> ShownParagraphs(const NORXNXA20::PCIMInstance& instance, const std::string& name, bool exact);

// One value as shown, with the declaration that gives its unit (may be null), for class className.
std::string ShownScalar(const NORXNXA20::TCIMValue& value, const NORXNXA20::PCIMPropertyDecl& declaration,
                        const std::string& className, const std::string& name, bool exact);

// True when the report shows the declared property's values in a unit of their own, so that a
// unit in its display name says it twice.
bool ShowsUnit(const NORXNXA20::PCIMConstPropertyDecl& declaration);

}  // namespace NValueText
