// Names of the CIM value types for messages.
#pragma once

#include <string>

#include "host/cim_value.h"

namespace NORXNXA20 {

// "unsigned integer", or "array of unsigned integer" when isArray.
std::string DescribeType(TCIMValue::TType type, bool isArray);

}  // namespace NORXNXA20
