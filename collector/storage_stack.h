// What the kernel writes about the devices stacked on disks: md RAID and device mapper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "collector/inventory_api.h"

namespace NInventory {

// The volume group and logical volume of an LVM mapper name: "vg0-root" gives ("vg0", "root"),
// a "--" standing for a "-" within a name ("my--vg-lv" gives ("my-vg", "lv")); nothing for a
// name without the single "-" between the two.
INVENTORY_API std::optional<std::pair<std::string, std::string>> SplitLvmMapperName(const std::string& name);

// The subsystem that owns a device mapper device, from the prefix of its uuid ("LVM-...",
// "CRYPT-LUKS2-...", "mpath-..."): "LVM", "CRYPT", "mpath"; nothing without a prefix.
INVENTORY_API std::optional<std::string> DeviceMapperSubsystem(const std::string& uuid);

// The share of a resync or recovery done, in whole percent, from md's sync_completed
// ("1024 / 4096"); nothing for "none" or numbers that do not make a share.
INVENTORY_API std::optional<std::uint64_t> SyncProgressPercent(const std::string& syncCompleted);

}  // namespace NInventory
