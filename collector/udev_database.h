// The udev database (/run/udev/data), readable without root: what udev learnt of a device
// that sysfs does not say, such as the serial of a SCSI disk.
#pragma once

#include <map>
#include <string>

#include "collector/inventory.h"

namespace NInventory {

// The properties ("E:KEY=value" lines) of a udev database entry; other lines are skipped.
INVENTORY_API std::map<std::string, std::string> ParseUdevEntry(const std::string& text);

// The properties udev keeps for the block device numbered "major:minor" (b8:32 under the roots'
// run/udev/data); empty when it keeps none.
std::map<std::string, std::string> BlockDeviceUdevProperties(const TInventoryRoots& roots, const std::string& number);

}  // namespace NInventory
