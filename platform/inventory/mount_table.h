// The mount table of /proc/mounts and the use of a mounted file system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/inventory/inventory.h"

namespace NInventory {

struct TMountEntry {
  std::string source, mountPoint, type;
};

// The entries of a mounts text in file order, their fields with the kernel's octal escapes
// ("\040" for a space) decoded; lines with fewer than three fields are skipped.
INVENTORY_API std::vector<TMountEntry> ParseMountTable(const std::string& text);
INVENTORY_API std::string DecodeMountField(const std::string& field);

struct TFileSystemUse {
  std::uint64_t sizeBytes = 0;
  std::uint64_t freeBytes = 0;  // available to unprivileged users
  std::uint64_t usedPercent = 0;  // used of what users may use, rounded up
};

// From the blocks of a statvfs answer; nothing when it reports no size.
INVENTORY_API std::optional<TFileSystemUse> FileSystemUseFromBlocks(std::uint64_t fragmentSize, std::uint64_t blocks,
                                                      std::uint64_t blocksFree, std::uint64_t blocksAvailable);

// statvfs of the mount point on the running machine; the stand-in file "statvfs" otherwise.
std::optional<TFileSystemUse> FileSystemUse(const TInventoryRoots& roots, const std::string& mountPoint);

}  // namespace NInventory
