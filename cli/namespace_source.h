// Where the namespace of a run comes from.
#pragma once

#include "cli/command_line.h"
#include "host/cim_objects.h"

namespace NCimreport {

// The namespace the options ask for: today the --namespace file. Throws TUsageError when no
// source is named and TNamespaceFileError when the file is bad.
NORXNXA20::PCIMNamespace ObtainNamespace(const TOptions& options);

}  // namespace NCimreport
