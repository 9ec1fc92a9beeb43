// uevent keys, VLAN IDs and address origins of network interfaces.
#include "collector/network_topology.h"

#include <cctype>

#include "collector/sysfs_files.h"

namespace NInventory {

// The largest VLAN ID, 12 bits.
constexpr std::uint64_t kMaxVlanId = 4095;

std::optional<std::string> UeventValue(const std::string& uevent, const std::string& key) {
  const std::string prefix = key + "=";
  for (const std::string& line : SplitLines(uevent)) {
    // The "=" in the prefix keeps a longer key that starts with the same letters from matching.
    // The first matching line wins.
    if (line.compare(0, prefix.size(), prefix) == 0) return TrimBlanks(line.substr(prefix.size()));
  }
  return std::nullopt;
}

std::optional<std::uint64_t> VlanIdFromName(const std::string& name, const std::string& parent) {
  const std::string prefix = parent + ".";
  // The name must be longer than the prefix, so "eth0." with no digits gives nothing.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string digits = name.substr(prefix.size());
  // For stacked VLANs such as "eth0.100.200" on "eth0" the rest is "100.200", which is refused
  // here; its direct parent "eth0.100" gives 200.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto id = ParseUnsigned(digits);
  if (!id || *id > kMaxVlanId) return std::nullopt;
  return id;
}

std::map<std::string, TVlan> ParseVlanConfig(const std::string& text) {
  std::map<std::string, TVlan> vlans;
  const auto lines = SplitLines(text);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::size_t first = lines[i].find('|');
    // A missing first bar is passed on as npos, so the one check below catches a line with fewer
    // than two bars.
    const std::size_t second = first == std::string::npos ? first : lines[i].find('|', first + 1);
    if (second == std::string::npos) continue;
    const std::string name = TrimBlanks(lines[i].substr(0, first));
    const auto id = ParseUnsigned(lines[i].substr(first + 1, second - first - 1));
    const std::string parent = TrimBlanks(lines[i].substr(second + 1));
    if (name.empty() || parent.empty() || !id || *id > kMaxVlanId) continue;
    // A name listed twice keeps its last line.
    vlans[name] = {*id, parent};
  }
  return vlans;
}

std::optional<std::string> WorldWideName(const std::string& text) {
  std::string digits = TrimBlanks(text);
  if (digits.compare(0, 2, "0x") == 0) digits = digits.substr(2);
  // The length is checked after the prefix is dropped, so a name with or without "0x" passes. An
  // even count of 16 also lets the loop below take whole pairs.
  if (digits.size() != 16 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return std::nullopt;
  }
  std::string name;
  for (std::size_t at = 0; at < digits.size(); at += 2) {
    name += (at == 0 ? "" : ":") + digits.substr(at, 2);
  }
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::optional<std::string> WithoutStateNumber(const std::string& text) {
  const std::string line = TrimBlanks(text);
  const std::size_t colon = line.find(':');
  // Only the first colon separates the number; a line without one is taken whole as the name.
  const std::string name = colon == std::string::npos ? line : TrimBlanks(line.substr(colon + 1));
  if (name.empty()) return std::nullopt;
  return name;
}

bool AddressIsPermanent(const std::optional<std::uint64_t>& assignType) { return !assignType || *assignType == 0; }

}  // namespace NInventory
