// TPrivateDirectory: a fresh directory only this process may use, removed with its content.
#include "cli/private_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace NCimreport {

TPrivateDirectory::TPrivateDirectory() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "cimreport-XXXXXX").string();
  // mkdtemp makes it with mode 0700.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory in " + base.string() + ": " + std::strerror(errno));
  }
  path = pattern;
}

TPrivateDirectory::~TPrivateDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace NCimreport
