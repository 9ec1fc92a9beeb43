// Small readings of how network interfaces stack: uevent keys, VLAN IDs, address origins.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

// The value of KEY in a uevent text of "KEY=value" lines.
INVENTORY_API std::optional<std::string> UeventValue(const std::string& uevent, const std::string& key);

// The VLAN ID of an interface named after its parent: "eth0.100" on "eth0" gives 100; nothing
// for another name or an ID outside 0 to 4095.
INVENTORY_API std::optional<std::uint64_t> VlanIdFromName(const std::string& name, const std::string& parent);

struct TVlan {
  std::uint64_t id = 0;
  std::string parent;
};

// The VLANs of a /proc/net/vlan/config text ("bond0.100 | 100 | bond0" after two header
// lines) by interface name; malformed lines are skipped.
INVENTORY_API std::map<std::string, TVlan> ParseVlanConfig(const std::string& text);

// Whether an interface's address is the one its hardware came with, from addr_assign_type
// (0: permanent; 1 random, 2 stolen, 3 set); an interface without the file counts as permanent.
INVENTORY_API bool AddressIsPermanent(const std::optional<std::uint64_t>& assignType);

// A Fibre Channel world wide name as fc_host writes it ("0x21000024ff4a1b2c") in the usual
// form, "21:00:00:24:ff:4a:1b:2c"; nothing for a text of other than 16 hex digits.
INVENTORY_API std::optional<std::string> WorldWideName(const std::string& text);

// An InfiniBand port state without the kernel's number: "4: ACTIVE" gives "ACTIVE"; nothing
// for a state with no name.
INVENTORY_API std::optional<std::string> WithoutStateNumber(const std::string& text);

}  // namespace NInventory
