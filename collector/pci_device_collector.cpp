// PCI devices, enumerated from the roots' /sys/bus/pci/devices and named from their pci.ids
// file; the display controllers among them are also the graphics adapters, with the
// connectors that /sys/class/drm gives them.
#include <cstdio>
#include <map>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// The PCI class of display controllers (VGA, 3D, ...).
constexpr unsigned kDisplayClass = 0x03;

// One PCI function as sysfs describes it. ReadPciDevice gives a device back only with vendorId,
// deviceId and classCode read, so 0 there is a reading and not a gap. The optional members stay
// empty when their file is missing or out of range.
struct TPciDevice {
  std::string address, folder;
  unsigned vendorId = 0, deviceId = 0, classCode = 0;  // classCode: class and subclass
  std::optional<unsigned> revision, subsystemVendorId, subsystemId;
};

// Lowercase and padded with zeros: 0x56 gives "0056", or "56" with digits = 2. A value with more
// digits than asked for is written whole, not cut.
std::string Hex(unsigned value, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// Reads the file as base 16. A number over the limit counts as missing, and the check comes before
// the cast, so a 64-bit value is never cut down to a plausible ID.
std::optional<unsigned> ReadHex(const std::string& path, std::uint64_t limit) {
  const auto value = ReadUnsigned(path, 16);
  if (!value || *value > limit) return std::nullopt;
  return static_cast<unsigned>(*value);
}

// A sysfs entry of a device "dddd:bb:dd.f" with readable identity; nothing for anything else,
// which then costs only itself.
std::optional<TPciDevice> ReadPciDevice(const std::string& devices, const std::string& name) {
  unsigned domain = 0, bus = 0, slot = 0, function = 0;
  char end = 0;
  // "0000:00:1f.3" has 12 characters and fills four fields. The final %c catches leftovers:
  // "000:00:1f.3x" also has 12 characters but fills five fields and is refused. The numbers serve
  // this check only; the address stays the text of the name.
  if (name.size() != 12 || std::sscanf(name.c_str(), "%4x:%2x:%2x.%1x%c", &domain, &bus, &slot, &function, &end) != 4) {
    return std::nullopt;
  }
  TPciDevice device;
  device.address = name;
  device.folder = JoinPath(devices, name);
  const auto vendorId = ReadHex(JoinPath(device.folder, "vendor"), 0xFFFF);
  const auto deviceId = ReadHex(JoinPath(device.folder, "device"), 0xFFFF);
  const auto classCode = ReadHex(JoinPath(device.folder, "class"), 0xFFFFFF);
  // Without these three there is no identity to report. The files read below may fail without
  // costing the device.
  if (!vendorId || !deviceId || !classCode) return std::nullopt;
  device.vendorId = *vendorId;
  device.deviceId = *deviceId;
  // sysfs gives class, subclass and programming interface in 24 bits. The shift drops the
  // interface, so 0x010601 becomes 0x0106, the form that TPciNames::ClassName expects.
  device.classCode = *classCode >> 8;
  device.revision = ReadHex(JoinPath(device.folder, "revision"), 0xFF);
  device.subsystemVendorId = ReadHex(JoinPath(device.folder, "subsystem_vendor"), 0xFFFF);
  device.subsystemId = ReadHex(JoinPath(device.folder, "subsystem_device"), 0xFFFF);
  return device;
}

// Empty when the names lack the vendor or the device. PciValues then leaves the property out,
// while CollectGraphics falls back to the hex IDs.
std::optional<std::string> ProductName(const TPciNames& names, const TPciDevice& device) {
  return names.DeviceName(device.vendorId, device.deviceId);
}

// The hex IDs are present for every device. The names, driver, revision and subsystem appear only
// where they were found.
TPropertyValues PciValues(const TPciNames& names, const TPciDevice& device, const std::optional<std::string>& driver) {
  TPropertyValues values;
  AddText(values, "DeviceID", device.address);
  AddText(values, "VendorID", Hex(device.vendorId));
  AddText(values, "ProductID", Hex(device.deviceId));
  AddText(values, "ClassCode", Hex(device.classCode));
  AddText(values, "VendorName", names.VendorName(device.vendorId));
  AddText(values, "ProductName", ProductName(names, device));
  AddText(values, "ClassName", names.ClassName(device.classCode));
  AddText(values, "Driver", driver);
  // Two digits are enough, because ReadHex refused a revision above 0xFF.
  if (device.revision) AddText(values, "Revision", Hex(*device.revision, 2));
  // A subsystem of all zeros or all ones is none.
  const bool hasSubsystem = device.subsystemVendorId && device.subsystemId &&
                            *device.subsystemVendorId != 0 && *device.subsystemVendorId != 0xFFFF;
  // The vendor half alone decides: 0000 or ffff there means no subsystem, while a subsystem ID of
  // 0 under another vendor is still reported.
  if (hasSubsystem) {
    AddText(values, "SubsystemVendorID", Hex(*device.subsystemVendorId));
    AddText(values, "SubsystemID", Hex(*device.subsystemId));
    AddText(values, "SubsystemVendorName", names.VendorName(*device.subsystemVendorId));
    // The name hangs on all four IDs, since pci.ids lists subsystems under the device they belong
    // to.
    AddText(values, "SubsystemName",
            names.SubsystemName(device.vendorId, device.deviceId, *device.subsystemVendorId, *device.subsystemId));
  }
  return values;
}

// The connectors of each graphics device by PCI address: "HDMI-A-1 connected", read from the
// DRM cards ("card0") and their connectors ("card0-HDMI-A-1") in one listing.
std::map<std::string, std::vector<std::string>> ConnectorsByAddress(const TInventoryRoots& roots) {
  const std::string drm = JoinPath(roots.sysRoot, "class/drm");
  std::map<std::string, std::string> addressOfCard;
  std::map<std::string, std::vector<std::string>> connectors;
  const auto entries = ListFolder(drm);
  for (const std::string& entry : entries) {
    // The first pass takes the cards alone, so that each card's address is known before a
    // connector asks for it, whatever the order of the listing.
    if (!NumberAfterPrefix(entry, "card")) continue;
    // The name of the link's target serves as the PCI address and has to equal TPciDevice::address
    // for CollectGraphics to find the connectors. A card without the link stays out, and its
    // connectors with it.
    if (const auto address = LinkTargetName(JoinPath(JoinPath(drm, entry), "device"))) addressOfCard[entry] = *address;
  }
  for (const std::string& entry : entries) {
    // The first dash ends the card's name and later ones belong to the connector: "card0-HDMI-A-1"
    // splits into "card0" and "HDMI-A-1".
    const std::size_t dash = entry.find('-');
    if (dash == std::string::npos) continue;
    const auto card = addressOfCard.find(entry.substr(0, dash));
    if (card == addressOfCard.end()) continue;
    const std::string name = SanitizeDeviceText(entry.substr(dash + 1));
    const auto status = ReadDeviceText(JoinPath(JoinPath(drm, entry), "status"));
    // A connector with an unreadable status is still listed, by its bare name.
    connectors[card->second].push_back(status ? name + " " + *status : name);
  }
  return connectors;
}

// Goes over the devices already read and picks the adapters. The drivers map must have an entry
// for each device, even an empty one.
void CollectGraphics(const TInventoryRoots& roots, const TPciNames& names, const std::vector<TPciDevice>& devices,
                     const std::map<std::string, std::optional<std::string>>& drivers, TNamespaceBuilder& builder) {
  std::map<std::string, std::vector<std::string>> connectors;
  bool listed = false;
  for (const TPciDevice& device : devices) {
    // classCode holds class and subclass, so 0x0300 >> 8 gives the class 0x03.
    if ((device.classCode >> 8) != kDisplayClass) continue;
    // The DRM folder is read at the first adapter and not at all without one. The flag is needed
    // because an empty map is also a valid result, which would otherwise be read again for each
    // adapter.
    if (!listed) connectors = ConnectorsByAddress(roots);
    listed = true;
    TPropertyValues values;
    AddText(values, "DeviceID", device.address);
    auto name = ProductName(names, device);
    // Name is filled even for an unknown device: vendor 0x1234 and device 0x56 give "1234:0056".
    if (!name) name = Hex(device.vendorId) + ":" + Hex(device.deviceId);
    AddText(values, "Name", name);
    AddText(values, "VendorName", names.VendorName(device.vendorId));
    // at() throws for an unknown address. CollectPciDevices prevents that by storing an entry for
    // each device it keeps.
    AddText(values, "Driver", drivers.at(device.address));
    // The kernel gives the memory of a graphics card for some drivers only (amdgpu).
    AddUnsigned(values, "AdapterRAM", ReadUnsigned(JoinPath(device.folder, "mem_info_vram_total")));
    const auto found = connectors.find(device.address);
    if (found != connectors.end()) AddTextArray(values, "Connectors", found->second);
    DefineSchemaClass(builder, "CIM_VideoController");
    builder.AddInstance("CIM_VideoController", values);
  }
}

}  // namespace

// Reads all devices first, then adds the PCI instances and last the graphics adapters, both from
// the same list and driver map.
void CollectPciDevices(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string devices = JoinPath(roots.sysRoot, "bus/pci/devices");
  std::vector<TPciDevice> found;
  std::map<std::string, std::optional<std::string>> drivers;
  for (const std::string& name : ListFolder(devices)) {
    auto device = ReadPciDevice(devices, name);
    if (!device) continue;
    // The address is the map's key, so this has to come before the device is moved into the list.
    // A device without a driver gets an empty entry, which the later at() calls rely on.
    drivers[device->address] = LinkTargetName(JoinPath(device->folder, "driver"));
    found.push_back(std::move(*device));
  }
  // With no device, neither the class is defined nor the pci.ids names asked for.
  if (found.empty()) return;
  const TPciNames& names = sources.PciNames();
  DefineSchemaClass(builder, "CIM_PCIDevice");
  for (const TPciDevice& device : found) {
    builder.AddInstance("CIM_PCIDevice", PciValues(names, device, drivers.at(device.address)));
  }
  CollectGraphics(roots, names, found, drivers, builder);
}

}  // namespace NInventory
