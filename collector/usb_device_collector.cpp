// USB devices from /sys/bus/usb/devices, named from the usb.ids file when the system has one.
#include <cstdio>
#include <set>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"
#include "collector/usb_ids.h"

namespace NInventory {
namespace {

// Reports USB devices in two passes. The first goes through the folder's entries, keeps those with
// a usable vendor and product ID and gathers the ID pairs, so that the names file is parsed once,
// for these pairs alone. The second builds an instance for each device kept, joining its own
// attributes, the names found and its drivers, which are looked up through the same folder
// listing.
struct TUsbDevice {
  std::string name, folder;
  unsigned vendorId = 0, productId = 0;
};

// Pads to four digits, so 0x46d gives "046d"; the mask keeps the result within four digits, which
// fits the buffer.
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
  return text;
}

// The drivers bound to the device's interfaces ("1-1:1.0", ...), in interface order; the
// device's own driver when no interface has one.
std::optional<std::string> Drivers(const std::string& devices, const TUsbDevice& device,
                                   const std::vector<std::string>& entries) {
  std::string drivers;
  std::set<std::string> seen;
  // A root hub "usb1" names its interfaces "1-0:1.0".
  const auto bus = NumberAfterPrefix(device.name, "usb");
  // The colon ends the device's name, so "1-1:" matches "1-1:1.0" but neither "1-10:1.0" nor
  // "1-1.2:1.0", which belong to other devices.
  const std::string interfacePrefix = bus ? std::to_string(*bus) + "-0:" : device.name + ":";
  for (const std::string& entry : entries) {
    if (entry.compare(0, interfacePrefix.size(), interfacePrefix) != 0) continue;
    const auto driver = LinkTargetName(JoinPath(JoinPath(devices, entry), "driver"));
    // A driver bound to several interfaces is listed once, at its first place: usbhid, usbhid, snd
    // gives "usbhid,snd".
    if (driver && seen.insert(*driver).second) drivers += (drivers.empty() ? "" : ",") + *driver;
  }
  if (!drivers.empty()) return drivers;
  return LinkTargetName(JoinPath(device.folder, "driver"));
}

}  // namespace

void CollectUsbDevices(const TInventoryRoots& roots, TSharedSources& /*sources*/, TNamespaceBuilder& builder) {
  const std::string devices = JoinPath(roots.sysRoot, "bus/usb/devices");
  const auto entries = ListFolder(devices);
  std::vector<TUsbDevice> found;
  std::set<std::pair<unsigned, unsigned>> ids;
  for (const std::string& entry : entries) {
    if (entry.find(':') != std::string::npos) continue;  // an interface, not a device
    TUsbDevice device;
    device.name = entry;
    device.folder = JoinPath(devices, entry);
    const auto vendorId = ReadUnsigned(JoinPath(device.folder, "idVendor"), 16);
    const auto productId = ReadUnsigned(JoinPath(device.folder, "idProduct"), 16);
    // The range is checked on the 64-bit values, before the casts below could cut a larger one
    // down to a wrong ID.
    if (!vendorId || !productId || *vendorId > 0xFFFF || *productId > 0xFFFF) continue;
    device.vendorId = static_cast<unsigned>(*vendorId);
    device.productId = static_cast<unsigned>(*productId);
    ids.insert({device.vendorId, device.productId});
    found.push_back(device);
  }
  // With no device the class is not defined and the names file is not read.
  if (found.empty()) return;
  // The limit is 16 MiB here, above ReadWholeFile's default of 4 MiB. Without the file the devices
  // are still reported, just without VendorName and ProductName.
  const auto idsText = ReadWholeFile(roots.usbIdsPath, 16 << 20);
  const TUsbNames names = idsText ? ParseUsbIds(*idsText, ids) : TUsbNames();

  DefineSchemaClass(builder, "CIM_USBDevice");
  for (const TUsbDevice& device : found) {
    TPropertyValues values;
    AddText(values, "DeviceID", SanitizeDeviceText(device.name));
    AddText(values, "VendorID", Hex(device.vendorId));
    AddText(values, "ProductID", Hex(device.productId));
    AddText(values, "Manufacturer", ReadDeviceText(JoinPath(device.folder, "manufacturer")));
    AddText(values, "Product", ReadDeviceText(JoinPath(device.folder, "product")));
    const auto vendor = names.vendors.find(device.vendorId);
    if (vendor != names.vendors.end()) AddText(values, "VendorName", vendor->second);
    const auto product = names.products.find({device.vendorId, device.productId});
    if (product != names.products.end()) AddText(values, "ProductName", product->second);
    // Low speed is "1.5" Mb/s, hence a real.
    if (const auto speed = ReadRawLine(JoinPath(device.folder, "speed"))) AddReal(values, "Speed", ParseReal(*speed));
    // Takes the full listing, since the interfaces skipped in the first pass are where the drivers
    // are found.
    AddText(values, "Driver", Drivers(devices, device, entries));
    builder.AddInstance("CIM_USBDevice", values);
  }
}

}  // namespace NInventory
