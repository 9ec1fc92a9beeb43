// The architecture from the kernel's file, else from uname.
#include "collector/kernel_identity.h"

#include <sys/utsname.h>

#include "collector/device_text.h"
#include "collector/sysfs_files.h"

namespace NInventory {

std::optional<std::string> KernelArchitecture(const TInventoryRoots& roots) {
  if (auto arch = ReadDeviceText(JoinPath(roots.procRoot, "sys/kernel/arch"))) return arch;
  if (!roots.IsRunningMachine()) return std::nullopt;
  struct utsname names {};
  if (uname(&names) != 0 || names.machine[0] == '\0') return std::nullopt;
  return SanitizeDeviceText(names.machine);
}

}  // namespace NInventory
