// The architecture from the kernel's file, else from uname.
#include "platform/inventory/kernel_identity.h"

#include <sys/utsname.h>

#include "platform/inventory/device_text.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {

// Prefers the architecture recorded in the proc tree and returns nothing when no source gives one.
std::optional<std::string> KernelArchitecture(const TInventoryRoots& roots) {
  if (auto arch = ReadDeviceText(JoinPath(roots.procRoot, "sys/kernel/arch"))) return arch;
  // uname describes the kernel this process runs on, which says nothing about a fixture tree.
  if (!roots.IsRunningMachine()) return std::nullopt;
  struct utsname names {};
  if (uname(&names) != 0 || names.machine[0] == '\0') return std::nullopt;
  return SanitizeDeviceText(names.machine);
}

}  // namespace NInventory
