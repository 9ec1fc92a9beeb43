// The kernel's own description of the machine, shared by the collectors that show it.
#pragma once

#include <optional>
#include <string>

#include "collector/inventory.h"

namespace NInventory {

// The roots' /proc/sys/kernel/arch; on the running machine, whose kernel may be too old to
// have that file, uname's machine.
std::optional<std::string> KernelArchitecture(const TInventoryRoots& roots);

}  // namespace NInventory
