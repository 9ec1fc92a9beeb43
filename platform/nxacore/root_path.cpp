// The installation root path: the prefix the host core was installed under.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "host/root_object.h"
#include "platform/nxacore/install_prefix.h"

#ifndef CIMREPORT_INSTALL_PREFIX
#error "CIMREPORT_INSTALL_PREFIX must name the install prefix"
#endif
#ifndef CIMREPORT_PRIVATE_LIBDIR
#error "CIMREPORT_PRIVATE_LIBDIR must name the installed libraries' folder below the prefix"
#endif

namespace NORXNXA20 {

namespace {

// The folder this library was loaded from; empty when the loader cannot tell.
std::string OwnDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnDirectory), &info) == 0 || info.dli_fname == nullptr) return std::string();
  const std::string path = info.dli_fname;
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string PrefixAbove(const std::string& libraryDirectory, const std::string& privateDirectory,
                        const std::string& fallback) {
  const std::string tail = "/" + privateDirectory;
  if (libraryDirectory.size() < tail.size() ||
      libraryDirectory.compare(libraryDirectory.size() - tail.size(), tail.size(), tail) != 0) {
    return fallback;
  }
  const std::string prefix = libraryDirectory.substr(0, libraryDirectory.size() - tail.size());
  return prefix.empty() ? std::string("/") : prefix;
}

std::string TOSSpecific::GetNXARootPath() {
  const char* overridden = std::getenv("CIMREPORT_ROOT");
  if (overridden != nullptr) return overridden;
  // "cmake --install --prefix DIR" and an unpacked package put the library elsewhere than the
  // prefix the build was configured with; its own place says where it is.
  return PrefixAbove(OwnDirectory(), CIMREPORT_PRIVATE_LIBDIR, CIMREPORT_INSTALL_PREFIX);
}

}  // namespace NORXNXA20
