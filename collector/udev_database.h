// The udev database (/run/udev/data), readable without root: what udev learnt of a device
// that sysfs does not say, such as the serial of a SCSI disk.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "collector/inventory.h"

namespace NInventory {

// The properties ("E:KEY=value" lines) of a udev database entry; other lines are skipped.
INVENTORY_API std::map<std::string, std::string> ParseUdevEntry(const std::string& text);

// The text with udev's escapes ("\x20", two hex digits of either case, which udev writes for a
// blank and for every byte it deems unsafe) made the bytes they stand for; any other backslash
// stays as it is.
INVENTORY_API std::string DecodeUdevEscapes(const std::string& text);

// The property as udev read it from the device, blanks trimmed: its encoded variant (KEY_ENC,
// where udev keeps the device's own blanks as "\x20") decoded, else the plain one (whose blanks
// udev made underscores: "FIXTURE_HDD"); nothing when both are absent or blank. Not sanitised.
INVENTORY_API std::optional<std::string> UdevPropertyText(const std::map<std::string, std::string>& properties,
                                                          const std::string& key);

// The properties udev keeps for the block device numbered "major:minor" (b8:32 under the roots'
// run/udev/data); empty when it keeps none.
std::map<std::string, std::string> BlockDeviceUdevProperties(const TInventoryRoots& roots, const std::string& number);

}  // namespace NInventory
