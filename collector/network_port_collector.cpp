// Network ports: the interfaces of /sys/class/net with their link attributes, addresses and
// topology: bonds and their members, bridges and their ports, VLANs and their parents.
#include <cctype>
#include <map>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/interface_addresses.h"
#include "collector/network_topology.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// ARPHRD_LOOPBACK, the link type of the loopback interface.
constexpr std::uint64_t kLoopbackType = 772;

struct TInterface {
  std::string rawName, name, folder;
  std::optional<std::uint64_t> index, linkIndex;
};

std::vector<std::string> SanitizedWords(const std::optional<std::string>& line) {
  std::vector<std::string> words;
  for (const std::string& word : SplitWords(line.value_or(""))) words.push_back(SanitizeDeviceText(word));
  return words;
}

// "0000:03:00.0": domain, bus, device and function in hexadecimal.
bool IsPciAddress(const std::string& name) {
  static const char pattern[] = "hhhh:hh:hh.h";
  if (name.size() != sizeof pattern - 1) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool matches = pattern[i] == 'h' ? std::isxdigit(static_cast<unsigned char>(name[i])) != 0 : name[i] == pattern[i];
    if (!matches) return false;
  }
  return true;
}

// A VLAN says so in its uevent, or in the kernel's VLAN table when its uevent does not.
std::string PortType(const std::string& folder, const std::optional<std::string>& deviceType, bool listedAsVlan) {
  if (ReadUnsigned(JoinPath(folder, "type")) == kLoopbackType) return "loopback";
  if (IsFolder(JoinPath(folder, "bonding"))) return "bond";
  if (IsFolder(JoinPath(folder, "bridge"))) return "bridge";
  if (deviceType == std::string("vlan") || listedAsVlan) return "vlan";
  // A port with a device behind it is hardware; the rest (tun, veth, dummy, ...) is not.
  return IsFolder(JoinPath(folder, "device")) ? "physical" : "virtual";
}

TPropertyValues PortValues(const TInterface& port, const std::map<std::uint64_t, std::string>& nameByIndex,
                           const std::map<std::string, TVlan>& vlans, const TAddressesByInterface& inet4,
                           const TAddressesByInterface& inet6) {
  const std::string& folder = port.folder;
  const auto addressesOf = [](const TAddressesByInterface& addresses, const std::string& name) {
    const auto found = addresses.find(name);
    return found == addresses.end() ? std::vector<std::string>() : found->second;
  };
  TPropertyValues values;
  AddText(values, "DeviceID", port.name);
  // A bond member carries the bond's address; its own stays in bonding_slave/perm_hwaddr.
  const auto current = ReadDeviceText(JoinPath(folder, "address"));
  auto permanent = ReadDeviceText(JoinPath(folder, "bonding_slave/perm_hwaddr"));
  if (!permanent && AddressIsPermanent(ReadUnsigned(JoinPath(folder, "addr_assign_type")))) permanent = current;
  AddText(values, "PermanentAddress", permanent);
  AddText(values, "LinkState", ReadDeviceText(JoinPath(folder, "operstate")));
  // A link that is down reads as -1 or refuses the read.
  const auto speed = ReadSigned(JoinPath(folder, "speed"));
  if (speed && *speed > 0) AddUnsigned(values, "Speed", static_cast<std::uint64_t>(*speed));
  AddUnsigned(values, "MTU", ReadUnsigned(JoinPath(folder, "mtu")));
  AddText(values, "Driver", LinkTargetName(JoinPath(folder, "device/driver")));
  AddTextArray(values, "IPv4Addresses", addressesOf(inet4, port.name));
  AddTextArray(values, "IPv6Addresses", addressesOf(inet6, port.name));
  if (current != permanent) AddText(values, "CurrentAddress", current);

  const auto deviceType = UeventValue(ReadWholeFile(JoinPath(folder, "uevent")).value_or(""), "DEVTYPE");
  const auto configured = vlans.find(port.rawName);
  const std::string type = PortType(folder, deviceType, configured != vlans.end());
  AddText(values, "PortType", type);
  const auto duplex = ReadDeviceText(JoinPath(folder, "duplex"));
  if (duplex && *duplex != "unknown") AddText(values, "Duplex", duplex);
  AddText(values, "Master", LinkTargetName(JoinPath(folder, "master")));
  if (type == "bond") {
    const auto mode = SanitizedWords(ReadRawLine(JoinPath(folder, "bonding/mode")));
    if (!mode.empty()) AddText(values, "BondMode", mode.front());
    AddTextArray(values, "BondMembers", SanitizedWords(ReadRawLine(JoinPath(folder, "bonding/slaves"))));
    AddText(values, "ActiveMember", ReadDeviceText(JoinPath(folder, "bonding/active_slave")));
  }
  if (type == "bridge") {
    std::vector<std::string> ports;
    for (const std::string& member : ListFolder(JoinPath(folder, "brif"))) ports.push_back(SanitizeDeviceText(member));
    AddTextArray(values, "BridgePorts", ports);
  }
  // The kernel's VLAN table (readable by root) names ID and parent; without it the parent is
  // the link under the port and the ID the number after the parent's name.
  if (type == "vlan" && configured != vlans.end()) {
    AddUnsigned(values, "VlanID", configured->second.id);
    AddText(values, "VlanParent", SanitizeDeviceText(configured->second.parent));
  } else if (type == "vlan" && port.linkIndex && port.linkIndex != port.index) {
    const auto parent = nameByIndex.find(*port.linkIndex);
    if (parent != nameByIndex.end()) {
      AddUnsigned(values, "VlanID", VlanIdFromName(port.rawName, parent->second));
      AddText(values, "VlanParent", SanitizeDeviceText(parent->second));
    }
  }
  // The slot of a port on a PCI card, which names it when it has no address of its own.
  const auto device = LinkTargetName(JoinPath(folder, "device"));
  if (device && IsPciAddress(*device)) AddText(values, "PCIAddress", device);
  return values;
}

}  // namespace

void CollectNetworkPorts(const TInventoryRoots& roots, TSharedSources& /*sources*/, TNamespaceBuilder& builder) {
  const std::string interfaces = JoinPath(roots.sysRoot, "class/net");
  std::vector<TInterface> ports;
  std::map<std::uint64_t, std::string> nameByIndex;
  for (const std::string& rawName : ListFolder(interfaces)) {
    TInterface port;
    // Only folders (or links to them) are interfaces; the bonding driver keeps a file of its
    // bonds here, bonding_masters.
    if (!IsFolder(JoinPath(interfaces, rawName))) continue;
    port.rawName = rawName;
    port.name = SanitizeDeviceText(rawName);
    port.folder = JoinPath(interfaces, rawName);
    port.index = ReadUnsigned(JoinPath(port.folder, "ifindex"));
    port.linkIndex = ReadUnsigned(JoinPath(port.folder, "iflink"));
    if (port.index) nameByIndex[*port.index] = rawName;
    ports.push_back(std::move(port));
  }
  if (ports.empty()) return;
  const auto inet4 = Inet4Addresses(roots);
  const auto inet6 = Inet6Addresses(roots);
  const auto vlans = ParseVlanConfig(ReadWholeFile(JoinPath(roots.procRoot, "net/vlan/config")).value_or(""));
  DefineSchemaClass(builder, "CIM_NetworkPort");
  for (const TInterface& port : ports) {
    builder.AddInstance("CIM_NetworkPort", PortValues(port, nameByIndex, vlans, inet4, inet6));
  }
}

}  // namespace NInventory
