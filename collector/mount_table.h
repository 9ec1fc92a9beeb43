// The mount table of /proc/self/mountinfo and the use of a mounted file system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory.h"

namespace NInventory {

struct TMountEntry {
  unsigned major = 0, minor = 0;  // the device number of the mounted file system
  bool numbered = true;  // false for a line of /proc/mounts, which gives no device number
  std::string root;  // the folder of the file system that is mounted ("/" unless a bind mount)
  std::string mountPoint, type, source;
};

// The entries of a mountinfo text in file order, with the kernel's octal escapes ("\040" for
// a space) decoded; a line without its device number or without the fields after the "-"
// separator is skipped, alone.
INVENTORY_API std::vector<TMountEntry> ParseMountInfo(const std::string& text);
INVENTORY_API std::string DecodeMountField(const std::string& field);
// The entries of a /proc/mounts text (SOURCE MOUNTPOINT TYPE OPTIONS ...), the table of
// kernels and containers without mountinfo: no device numbers, no roots; a line of fewer than
// three fields is skipped.
INVENTORY_API std::vector<TMountEntry> ParseProcMounts(const std::string& text);
// The mounts in use: of several stacked on one mount point the last mounted, which hides the
// others beneath it. The order of the table stays.
INVENTORY_API std::vector<TMountEntry> MountsInUse(std::vector<TMountEntry> mounts);

// Whether a mount holds data of its own: a file system on a block device, on the network, or
// one of the file systems whose pools have no single device (ZFS, btrfs); not the kernel's
// pseudo file systems (proc, sysfs, tmpfs, cgroup, ...). A mount without a device number holds
// data when its source is a device node ("/dev/sda1").
INVENTORY_API bool HoldsData(const TMountEntry& mount);
// Whether the mount's file system lives on another machine (NFS, SMB, ...).
INVENTORY_API bool IsNetworkFileSystem(const std::string& type);

struct TFileSystemUse {
  std::uint64_t sizeBytes = 0;
  std::uint64_t freeBytes = 0;  // available to unprivileged users
  std::uint64_t usedPercent = 0;  // used of what users may use, rounded up
};

// From the blocks of a statvfs answer; nothing when it reports no size, or blocks that do not
// fit together or in a count of bytes.
INVENTORY_API std::optional<TFileSystemUse> FileSystemUseFromBlocks(std::uint64_t fragmentSize, std::uint64_t blocks,
                                                                    std::uint64_t blocksFree,
                                                                    std::uint64_t blocksAvailable);

// statvfs of the mount point on the running machine; the stand-in file "statvfs" otherwise.
std::optional<TFileSystemUse> FileSystemUse(const TInventoryRoots& roots, const std::string& mountPoint);

}  // namespace NInventory
