// Finding the folder and the name a path leads to, following a symbolic link only where the
// system's protection of shared folders (fs.protected_symlinks) would, whatever its setting.
#pragma once

#include <string>

#include "file_rules/file_descriptor.h"

struct TFilePlace {
  TFileDescriptor folder;  // opened for reading: for renameat, unlinkat, listing and fsync
  std::string name;        // the last component in it: never "", "." or ".."
  std::string path;        // the same place as text: the path given, or where its links led
  bool exists = false;     // something (no link) stands there
};

// Walks path one component at a time, each opened without following a link. A link met, in the
// folders or as the last component, is followed only when its folder is not both sticky and
// writable by anyone, or the link is the caller's, or the folder owner's: else the walk fails
// with EACCES. A last component that links to nothing stays the link itself, which is then what
// is replaced. Returns 0 or the system error number, with reason set to its text.
int FindFilePlace(const std::string& path, TFilePlace& place, std::string& reason);
