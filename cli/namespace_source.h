// Where the namespace of a run comes from.
#pragma once

#include "cli/command_line.h"
#include "host/cim_objects.h"

#include <stdexcept>

namespace NCimreport {

class TCollectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The namespace the options ask for: the --namespace file, else the machine collected from the
// --root tree or from this machine's own /sys and /proc. Throws TNamespaceFileError when the file
// is bad, TCollectionError when the collection fails.
NORXNXA20::PCIMNamespace ObtainNamespace(const TOptions& options);

}  // namespace NCimreport
