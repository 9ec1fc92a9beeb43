// Parsing of the mount table and the use of mounted file systems.
#include "platform/inventory/mount_table.h"

#include <sys/statvfs.h>

#include "platform/inventory/inventory_roots.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::string DecodeMountField(const std::string& field) {
  std::string decoded;
  for (std::size_t at = 0; at < field.size(); ++at) {
    // A backslash without three octal digits after it is copied as it stands.
    if (field[at] == '\\' && at + 3 < field.size() && IsOctal(field[at + 1]) && IsOctal(field[at + 2]) && IsOctal(field[at + 3])) {
      // The digits carry three bits each: "\040" gives 4 << 3, which is 32, a space.
      decoded += static_cast<char>(((field[at + 1] - '0') << 6) | ((field[at + 2] - '0') << 3) | (field[at + 3] - '0'));
      // Passes the three digits; the loop's own step passes the backslash.
      at += 3;
    } else {
      decoded += field[at];
    }
  }
  return decoded;
}

std::vector<TMountEntry> ParseMountTable(const std::string& text) {
  std::vector<TMountEntry> entries;
  for (const std::string& line : SplitLines(text)) {
    const auto words = SplitWords(line);
    if (words.size() < 3) continue;
    // Decoding comes after the split, since a decoded space would otherwise cut a mount point in
    // two.
    entries.push_back({DecodeMountField(words[0]), DecodeMountField(words[1]), DecodeMountField(words[2])});
  }
  return entries;
}

std::optional<TFileSystemUse> FileSystemUseFromBlocks(std::uint64_t fragmentSize, std::uint64_t blocks,
                                                      std::uint64_t blocksFree, std::uint64_t blocksAvailable) {
  // More free blocks than blocks would make the unsigned subtraction below wrap around.
  if (fragmentSize == 0 || blocks == 0 || blocksFree > blocks) return std::nullopt;
  TFileSystemUse use;
  use.sizeBytes = blocks * fragmentSize;
  use.freeBytes = blocksAvailable * fragmentSize;
  const std::uint64_t used = blocks - blocksFree;
  const std::uint64_t usable = used + blocksAvailable;
  // With 1000 blocks, 300 free and 250 available, 700 of 950 usable blocks are used: 70949 / 950
  // gives 74, where plain division would give 73.
  use.usedPercent = usable == 0 ? 0 : (used * 100 + usable - 1) / usable;
  return use;
}

std::optional<TFileSystemUse> FileSystemUse(const TInventoryRoots& roots, const std::string& mountPoint) {
  if (roots.IsRunningMachine()) {
    struct statvfs status {};
    if (statvfs(mountPoint.c_str(), &status) != 0) return std::nullopt;
    return FileSystemUseFromBlocks(status.f_frsize, status.f_blocks, status.f_bfree, status.f_bavail);
  }
  for (const auto& row : ReadStandInTable(roots, "statvfs")) {
    // A row holds the mount point, fragment size, blocks, free blocks and available blocks.
    if (row.size() != 5 || DecodeMountField(row[0]) != mountPoint) continue;
    const auto fragmentSize = ParseUnsigned(row[1]), blocks = ParseUnsigned(row[2]);
    const auto blocksFree = ParseUnsigned(row[3]), blocksAvailable = ParseUnsigned(row[4]);
    // The first matching row decides; if one of its numbers does not parse, later rows are not
    // tried.
    if (!fragmentSize || !blocks || !blocksFree || !blocksAvailable) return std::nullopt;
    return FileSystemUseFromBlocks(*fragmentSize, *blocks, *blocksFree, *blocksAvailable);
  }
  return std::nullopt;
}

}  // namespace NInventory
