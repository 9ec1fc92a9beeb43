// The blocks of /proc/cpuinfo, one per logical processor.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory_api.h"

namespace NInventory {

typedef std::map<std::string, std::string> TCpuInfoBlock;

// The "key : value" blocks of a cpuinfo text, in file order; blank lines separate blocks, keys
// and values are trimmed, lines without ":" are skipped.
INVENTORY_API std::vector<TCpuInfoBlock> ParseCpuInfo(const std::string& text);

// The size of a cache as sysfs writes it ("32K", "8192K", "1M"), in bytes.
INVENTORY_API std::optional<std::uint64_t> ParseCacheSize(const std::string& text);

}  // namespace NInventory
