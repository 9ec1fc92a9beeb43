// Parsing of the mount table, which mounts hold data, and the use of mounted file systems.
#include "collector/mount_table.h"

#include <sys/statvfs.h>

#include "collector/inventory_roots.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::string DecodeMountField(const std::string& field) {
  std::string decoded;
  for (std::size_t at = 0; at < field.size(); ++at) {
    // A backslash that lacks three octal digits after it stays as plain text. For "\040" the
    // digits give 0 << 6 | 4 << 3 | 0 = 32, a space.
    if (field[at] == '\\' && at + 3 < field.size() && IsOctal(field[at + 1]) && IsOctal(field[at + 2]) && IsOctal(field[at + 3])) {
      decoded += static_cast<char>(((field[at + 1] - '0') << 6) | ((field[at + 2] - '0') << 3) | (field[at + 3] - '0'));
      at += 3;
    } else {
      decoded += field[at];
    }
  }
  return decoded;
}

std::vector<TMountEntry> ParseMountInfo(const std::string& text) {
  std::vector<TMountEntry> entries;
  for (const std::string& line : SplitLines(text)) {
    // ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS
    const auto words = SplitWords(line);
    // Six fixed fields come first, then any number of optional ones, so the search for "-" starts
    // at index 6. In "25 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw" it stops at 7, which puts the
    // type at 8 and the source at 9.
    std::size_t separator = 6;
    while (separator < words.size() && words[separator] != "-") ++separator;
    if (words.size() < 6 || separator + 2 >= words.size()) continue;
    const std::size_t colon = words[2].find(':');
    if (colon == std::string::npos) continue;
    const auto major = ParseUnsigned(words[2].substr(0, colon)), minor = ParseUnsigned(words[2].substr(colon + 1));
    if (!major || !minor || *major > UINT32_MAX || *minor > UINT32_MAX) continue;
    TMountEntry entry;
    entry.major = static_cast<unsigned>(*major);
    entry.minor = static_cast<unsigned>(*minor);
    entry.root = DecodeMountField(words[3]);
    entry.mountPoint = DecodeMountField(words[4]);
    entry.type = DecodeMountField(words[separator + 1]);
    entry.source = DecodeMountField(words[separator + 2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<TMountEntry> ParseProcMounts(const std::string& text) {
  std::vector<TMountEntry> entries;
  for (const std::string& line : SplitLines(text)) {
    const auto words = SplitWords(line);
    if (words.size() < 3) continue;
    TMountEntry entry;
    // The major number stays 0 here, so HoldsData needs this flag to judge the entry by its
    // source.
    entry.numbered = false;
    entry.root = "/";
    entry.source = DecodeMountField(words[0]);
    entry.mountPoint = DecodeMountField(words[1]);
    entry.type = DecodeMountField(words[2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<TMountEntry> MountsInUse(std::vector<TMountEntry> mounts) {
  // The kernel lists the mounts in the order they were mounted.
  std::vector<TMountEntry> inUse;
  for (std::size_t at = 0; at < mounts.size(); ++at) {
    bool hidden = false;
    for (std::size_t later = at + 1; later < mounts.size() && !hidden; ++later) {
      hidden = mounts[later].mountPoint == mounts[at].mountPoint;
    }
    // Moving the entry out disturbs no later comparison, since those look only at entries further
    // on.
    if (!hidden) inUse.push_back(std::move(mounts[at]));
  }
  return inUse;
}

bool IsNetworkFileSystem(const std::string& type) {
  static const char* const types[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "glusterfs",
                                      "fuse.glusterfs", "fuse.sshfs", "9p", "afs", "lustre", "virtiofs"};
  for (const char* known : types) {
    if (type == known) return true;
  }
  return false;
}

bool HoldsData(const TMountEntry& mount) {
  // Major 0 numbers the file systems that no block device holds, the kernel's own among them.
  if (mount.major != 0) return true;
  if (!mount.numbered && mount.source.compare(0, 5, "/dev/") == 0) return true;
  // ZFS and btrfs mounts carry major 0 although they hold data, so only the type tells them apart.
  return IsNetworkFileSystem(mount.type) || mount.type == "zfs" || mount.type == "btrfs" || mount.type == "bcachefs";
}

std::optional<TFileSystemUse> FileSystemUseFromBlocks(std::uint64_t fragmentSize, std::uint64_t blocks,
                                                      std::uint64_t blocksFree, std::uint64_t blocksAvailable) {
  // More free blocks than blocks would wrap the subtraction below. With blocksAvailable capped by
  // blocks, the overflow check on the total covers the free bytes too.
  if (fragmentSize == 0 || blocks == 0 || blocksFree > blocks || blocksAvailable > blocks) return std::nullopt;
  if (blocks > UINT64_MAX / fragmentSize) return std::nullopt;
  TFileSystemUse use;
  use.sizeBytes = blocks * fragmentSize;
  use.freeBytes = blocksAvailable * fragmentSize;
  const std::uint64_t used = blocks - blocksFree;
  // used + blocksAvailable is at most two counts of blocks; the percent is computed wide.
  __extension__ typedef unsigned __int128 TWide;
  const TWide usable = static_cast<TWide>(used) + blocksAvailable;
  // Adding usable - 1 rounds up: 1000 blocks with 300 free and 250 available give used 700, usable
  // 950 and (70000 + 949) / 950 = 74.
  use.usedPercent = usable == 0 ? 0 : static_cast<std::uint64_t>((static_cast<TWide>(used) * 100 + usable - 1) / usable);
  return use;
}

std::optional<TFileSystemUse> FileSystemUse(const TInventoryRoots& roots, const std::string& mountPoint) {
  if (roots.IsRunningMachine()) {
    struct statvfs status {};
    if (statvfs(mountPoint.c_str(), &status) != 0) return std::nullopt;
    return FileSystemUseFromBlocks(status.f_frsize, status.f_blocks, status.f_bfree, status.f_bavail);
  }
  for (const auto& row : ReadStandInTable(roots, "statvfs")) {
    if (row.size() != 5 || DecodeMountField(row[0]) != mountPoint) continue;
    const auto fragmentSize = ParseUnsigned(row[1]), blocks = ParseUnsigned(row[2]);
    const auto blocksFree = ParseUnsigned(row[3]), blocksAvailable = ParseUnsigned(row[4]);
    // The first row for the mount point decides; a bad number in it ends the search without a
    // result.
    if (!fragmentSize || !blocks || !blocksFree || !blocksAvailable) return std::nullopt;
    return FileSystemUseFromBlocks(*fragmentSize, *blocks, *blocksFree, *blocksAvailable);
  }
  return std::nullopt;
}

}  // namespace NInventory
