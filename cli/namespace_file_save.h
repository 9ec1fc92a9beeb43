// Saving a namespace file: the program's output of --save-namespace.
#pragma once

#include <string>

#include "host/cim_objects.h"

namespace NCimreport {

// Writes FormatNamespaceText to path whole or not at all (a temporary file beside it, synced and
// renamed over it); throws std::runtime_error naming the file and the reason when it fails.
void SaveNamespaceFile(const NORXNXA20::ICIMNamespace& cimNamespace, const std::string& path);

}  // namespace NCimreport
