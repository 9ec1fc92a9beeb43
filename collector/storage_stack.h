// What the kernel writes about the devices stacked on disks: md RAID and device mapper.
#pragma once

#include <cstdint>
#include <map>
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

// md's raid_disks: the member count, and while a reshape changes it the count before
// ("11 (10)": 11 members, reshaped from 10); nothing for a text that is no count.
struct TRaidDiskCount {
  std::uint64_t members = 0;
  std::optional<std::uint64_t> reshapedFrom;
};
INVENTORY_API std::optional<TRaidDiskCount> ParseRaidDisks(const std::string& raidDisks);

// What /proc/mdstat says of one array that md/ in sysfs may not: its size, its write-intent
// bitmap, and the resync, recovery or reshape under way.
struct TMdStatArray {
  std::optional<std::uint64_t> sizeBytes;
  std::optional<std::string> action;  // "resync", "recovery", "reshape", "check", "repair"
  std::optional<std::uint64_t> progressPercent;
  std::optional<std::string> bitmap;  // as the kernel writes it: "2/15 pages [8KB], 65536KB chunk"
};
// The arrays of a /proc/mdstat text by name ("md0"); a line it does not know is skipped.
INVENTORY_API std::map<std::string, TMdStatArray> ParseMdStat(const std::string& text);

}  // namespace NInventory
