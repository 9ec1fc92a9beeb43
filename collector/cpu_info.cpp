// Parsing of cpuinfo blocks and cache sizes.
#include "collector/cpu_info.h"

#include "collector/sysfs_files.h"

namespace NInventory {

// Turns kernel text already read into memory into blocks, byte counts, processor sets and status
// pairs. The four parsers share no state and none calls another. ParseCpuInfo skips lines it can't
// use, while the other three give nothing for input they reject.
std::vector<TCpuInfoBlock> ParseCpuInfo(const std::string& text) {
  std::vector<TCpuInfoBlock> blocks;
  TCpuInfoBlock current;
  for (const std::string& line : SplitLines(text)) {
    if (TrimBlanks(line).empty()) {
      // A run of blank lines adds no empty block. The clear that follows gives the moved-from map
      // a known empty state before it is reused.
      if (!current.empty()) blocks.push_back(std::move(current));
      current.clear();
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // A key repeated within one block keeps its last value.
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
  // Dividing the limit by the scale tests for overflow before the product is formed. "32K" passes
  // and gives 32 * 1024 = 32768.
  if (!number || *number > UINT64_MAX / scale) return std::nullopt;
  return *number * scale;
}

std::optional<std::set<std::uint64_t>> ParseCpuList(const std::string& text) {
  // No kernel numbers more processors than this; a longer range is damage, not a machine.
  constexpr std::uint64_t kMaxProcessors = 1 << 16;
  std::set<std::uint64_t> numbers;
  const std::string list = TrimBlanks(text);
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    const std::string part = list.substr(at, comma - at);
    const std::size_t dash = part.find('-');
    const auto first = ParseUnsigned(part.substr(0, dash));
    const auto last = dash == std::string::npos ? first : ParseUnsigned(part.substr(dash + 1));
    // The first size test keeps the sum in the second from wrapping. "0-65535" has a difference of
    // 65535 and just fits. Numbers already in the set count again, so an overlapping range can be
    // refused near the limit.
    if (!first || !last || *last < *first || *last - *first >= kMaxProcessors ||
        numbers.size() + (*last - *first) >= kMaxProcessors) {
      return std::nullopt;
    }
    for (std::uint64_t number = *first; number <= *last; ++number) numbers.insert(number);
    at = comma + 1;
  }
  return numbers;
}

std::optional<std::pair<std::string, std::string>> SplitVulnerabilityText(const std::string& text) {
  const std::string line = TrimBlanks(text);
  if (line.empty() || line.find('\n') != std::string::npos) return std::nullopt;
  // Only the first colon splits, so later ones stay in the details.
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return std::make_pair(line, std::string());
  const std::string status = TrimBlanks(line.substr(0, colon));
  if (status.empty()) return std::nullopt;
  return std::make_pair(status, TrimBlanks(line.substr(colon + 1)));
}

}  // namespace NInventory
