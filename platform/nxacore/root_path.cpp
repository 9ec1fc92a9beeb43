// The installation root path.
#include <cstdlib>
#include <string>

#include "host/root_object.h"

#ifndef CIMREPORT_INSTALL_PREFIX
#error "CIMREPORT_INSTALL_PREFIX must name the install prefix"
#endif

namespace NORXNXA20 {

std::string TOSSpecific::GetNXARootPath() {
  const char* overridden = std::getenv("CIMREPORT_ROOT");
  return overridden != nullptr ? std::string(overridden) : std::string(CIMREPORT_INSTALL_PREFIX);
}

}  // namespace NORXNXA20
