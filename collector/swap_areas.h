// The swap areas of /proc/swaps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory_api.h"

namespace NInventory {

struct TSwapArea {
  std::string name, type;  // the device or file, "partition" or "file"
  std::optional<std::uint64_t> sizeBytes, usedBytes;
  std::optional<std::int64_t> priority;
};

// The areas of a swaps text, the header line left out; the kernel counts in KiB, and a count
// too large for bytes is left out. A line of fewer than five fields is skipped.
INVENTORY_API std::vector<TSwapArea> ParseSwaps(const std::string& text);

}  // namespace NInventory
