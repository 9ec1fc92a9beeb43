// The type names of the namespace file and their CIM value types.
#pragma once

#include <string>

#include "host/cim_value.h"

namespace NCimreport {

// "boolean", "sint64", "uint64", "real64", "string", "datetime" or "reference".
const char* FileTypeName(NORXNXA20::TCIMValue::TType type);
// False when name is no type of the file.
bool ParseFileTypeName(const std::string& name, NORXNXA20::TCIMValue::TType& type);
// "boolean, sint64, ..., reference", for messages.
std::string ListFileTypeNames();

}  // namespace NCimreport
