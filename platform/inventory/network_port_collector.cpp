// Network ports: the interfaces of /sys/class/net with their link attributes and addresses.
#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/device_text.h"
#include "platform/inventory/interface_addresses.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {

// Adds one instance for each folder entry under class/net, joining the link attributes read from
// that folder with the addresses looked up by interface name. Without interfaces it returns before
// the schema class is defined.
void CollectNetworkPorts(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const std::string interfaces = JoinPath(roots.sysRoot, "class/net");
  const auto names = ListFolder(interfaces);
  if (names.empty()) return;
  // Both address tables are read once, ahead of the loop, and serve all interfaces.
  const auto inet4 = Inet4Addresses(roots);
  const auto inet6 = Inet6Addresses(roots);
  const auto addressesOf = [](const TAddressesByInterface& addresses, const std::string& name) {
    const auto found = addresses.find(name);
    // An interface without addresses gets an empty list, so it is still reported.
    return found == addresses.end() ? std::vector<std::string>() : found->second;
  };

  DefineSchemaClass(builder, "CIM_NetworkPort");
  for (const std::string& rawName : names) {
    const std::string folder = JoinPath(interfaces, rawName);
    // Paths need the raw name as the kernel spells it; the report and the address lookups use the
    // escaped one.
    const std::string name = SanitizeDeviceText(rawName);
    TPropertyValues values;
    AddText(values, "DeviceID", name);
    AddText(values, "PermanentAddress", ReadDeviceText(JoinPath(folder, "address")));
    AddText(values, "LinkState", ReadDeviceText(JoinPath(folder, "operstate")));
    // A link that is down reads as -1 or refuses the read.
    const auto speed = ReadSigned(JoinPath(folder, "speed"));
    // The sign is tested before the cast, because -1 would turn into 18446744073709551615.
    if (speed && *speed > 0) AddUnsigned(values, "Speed", static_cast<std::uint64_t>(*speed));
    AddUnsigned(values, "MTU", ReadUnsigned(JoinPath(folder, "mtu")));
    AddText(values, "Driver", LinkTargetName(JoinPath(folder, "device/driver")));
    AddTextArray(values, "IPv4Addresses", addressesOf(inet4, name));
    AddTextArray(values, "IPv6Addresses", addressesOf(inet6, name));
    builder.AddInstance("CIM_NetworkPort", values);
  }
}

}  // namespace NInventory
