// Parsing of cpuinfo blocks and cache sizes.
#include "collector/cpu_info.h"

#include "collector/sysfs_files.h"

namespace NInventory {

std::vector<TCpuInfoBlock> ParseCpuInfo(const std::string& text) {
  std::vector<TCpuInfoBlock> blocks;
  TCpuInfoBlock current;
  for (const std::string& line : SplitLines(text)) {
    if (TrimBlanks(line).empty()) {
      if (!current.empty()) blocks.push_back(std::move(current));
      current.clear();
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    current[TrimBlanks(line.substr(0, colon))] = TrimBlanks(line.substr(colon + 1));
  }
  if (!current.empty()) blocks.push_back(std::move(current));
  return blocks;
}

std::optional<std::uint64_t> ParseCacheSize(const std::string& text) {
  std::string digits = TrimBlanks(text);
  std::uint64_t scale = 1;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'K': scale = 1ULL << 10; break;
      case 'M': scale = 1ULL << 20; break;
      case 'G': scale = 1ULL << 30; break;
      default: break;
    }
    if (scale != 1) digits.pop_back();
  }
  const auto number = ParseUnsigned(digits);
  if (!number || *number > UINT64_MAX / scale) return std::nullopt;
  return *number * scale;
}

}  // namespace NInventory
