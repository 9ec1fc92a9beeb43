// The blocks of /proc/cpuinfo, one per logical processor.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collector/inventory_api.h"

namespace NInventory {

typedef std::map<std::string, std::string> TCpuInfoBlock;

// The "key : value" blocks of a cpuinfo text, in file order; blank lines separate blocks, keys
// and values are trimmed, lines without ":" are skipped.
INVENTORY_API std::vector<TCpuInfoBlock> ParseCpuInfo(const std::string& text);

// The size of a cache as sysfs writes it ("32K", "8192K", "1M"), in bytes.
INVENTORY_API std::optional<std::uint64_t> ParseCacheSize(const std::string& text);

// The processor numbers of a sysfs CPU list ("0-3,8,10-11"); nothing when any part of it is not
// a number or a rising range, so that a damaged list takes no processor away. The empty list
// (no processor offline) is the empty set.
INVENTORY_API std::optional<std::set<std::uint64_t>> ParseCpuList(const std::string& text);

// The status and the details of a file of /sys/devices/system/cpu/vulnerabilities:
// "Mitigation: PTI" gives ("Mitigation", "PTI"), "Not affected" ("Not affected", ""); nothing
// for an empty text, one of several lines, or one with nothing before its colon.
INVENTORY_API std::optional<std::pair<std::string, std::string>> SplitVulnerabilityText(const std::string& text);

}  // namespace NInventory
