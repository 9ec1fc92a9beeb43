// The install prefix a library of the installation finds from its own place.
#pragma once

#include <string>

#include "host/visibility.h"

namespace NORXNXA20 {

// The prefix above libraryDirectory when it ends with "/" + privateDirectory (the installed
// libraries' folder relative to the prefix, "lib/cimreport"), else fallback (a build tree).
HOST_API std::string PrefixAbove(const std::string& libraryDirectory, const std::string& privateDirectory,
                                 const std::string& fallback);

}  // namespace NORXNXA20
