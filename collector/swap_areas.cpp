// Parsing of /proc/swaps.
#include "collector/swap_areas.h"

#include "collector/mount_table.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// Turns each line after the header into an area, with the name decoded and both KiB counts made
// bytes through one overflow check.
std::optional<std::uint64_t> Kibibytes(const std::string& text) {
  const auto number = ParseUnsigned(text);
  if (!number || *number > UINT64_MAX / 1024) return std::nullopt;
  return *number * 1024;
}

}  // namespace

std::vector<TSwapArea> ParseSwaps(const std::string& text) {
  std::vector<TSwapArea> areas;
  const auto lines = SplitLines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto words = SplitWords(lines[i]);
    if (words.size() < 5) continue;
    TSwapArea area;
    area.name = DecodeMountField(words[0]);
    area.type = words[1];
    // A count that is no number, or too large, leaves its own field empty; the area is still
    // listed.
    area.sizeBytes = Kibibytes(words[2]);
    area.usedBytes = Kibibytes(words[3]);
    area.priority = ParseSigned(words[4]);
    areas.push_back(std::move(area));
  }
  return areas;
}

}  // namespace NInventory
