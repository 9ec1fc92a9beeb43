// uevent keys, VLAN IDs and address origins of network interfaces.
#include "platform/inventory/network_topology.h"

#include "platform/inventory/sysfs_files.h"

namespace NInventory {

// The largest VLAN ID, 12 bits.
constexpr std::uint64_t kMaxVlanId = 4095;

// Returns the value of the first line that starts with the key and "=", so a longer key with the
// same beginning does not match.
std::optional<std::string> UeventValue(const std::string& uevent, const std::string& key) {
  const std::string prefix = key + "=";
  for (const std::string& line : SplitLines(uevent)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return TrimBlanks(line.substr(prefix.size()));
  }
  return std::nullopt;
}

// For the parent "eth0", "eth0.100" gives 100, while "eth0." and "eth0.lan" give nothing.
std::optional<std::uint64_t> VlanIdFromName(const std::string& name, const std::string& parent) {
  const std::string prefix = parent + ".";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string digits = name.substr(prefix.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto id = ParseUnsigned(digits);
  // Zero passes and 4096 does not.
  if (!id || *id > kMaxVlanId) return std::nullopt;
  return id;
}

// A missing type counts as permanent, as does 0, the kernel's code for a permanent address.
bool AddressIsPermanent(const std::optional<std::uint64_t>& assignType) { return !assignType || *assignType == 0; }

}  // namespace NInventory
