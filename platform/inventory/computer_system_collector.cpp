// The computer system: host name and the firmware's DMI identification in /sys/class/dmi/id.
#include <string>

#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

// SMBIOS chassis types; other codes are shown as their number.
std::string ChassisTypeName(std::uint64_t code) {
  static const char* const names[] = {
      "",          "Other",         "Unknown",      "Desktop",       "Low Profile Desktop", "Pizza Box",
      "Mini Tower", "Tower",        "Portable",     "Laptop",        "Notebook",            "Hand Held",
      "Docking Station", "All in One", "Sub Notebook", "Space-saving", "Lunch Box",         "Main Server Chassis",
      "Expansion Chassis", "SubChassis", "Bus Expansion Chassis", "Peripheral Chassis", "RAID Chassis",
      "Rack Mount Chassis", "Sealed-case PC", "Multi-system chassis", "Compact PCI", "Advanced TCA",
      "Blade", "Blade Enclosure", "Tablet", "Convertible", "Detachable", "IoT Gateway", "Embedded PC",
      "Mini PC", "Stick PC"};
  if (code >= 1 && code < sizeof names / sizeof names[0]) return names[code];
  return std::to_string(code);
}

}  // namespace

void CollectComputerSystem(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const std::string dmi = JoinPath(roots.sysRoot, "class/dmi/id");
  const auto field = [&](const char* name) { return ReadDeviceText(JoinPath(dmi, name)); };

  TPropertyValues values;
  // A machine without a readable host name is still one machine.
  AddText(values, "Name", ReadDeviceText(JoinPath(roots.procRoot, "sys/kernel/hostname")).value_or("localhost"));
  AddText(values, "Manufacturer", field("sys_vendor"));
  AddText(values, "Model", field("product_name"));
  AddText(values, "Version", field("product_version"));
  // Serial numbers and the UUID are readable by root only; otherwise they are left out.
  AddText(values, "SerialNumber", field("product_serial"));
  AddText(values, "UUID", field("product_uuid"));
  if (const auto chassis = ReadUnsigned(JoinPath(dmi, "chassis_type"))) {
    AddText(values, "ChassisType", ChassisTypeName(*chassis));
  }
  AddText(values, "BIOSVendor", field("bios_vendor"));
  AddText(values, "BIOSVersion", field("bios_version"));
  AddText(values, "BIOSReleaseDate", field("bios_date"));

  DefineSchemaClass(builder, "CIM_ComputerSystem");
  builder.AddInstance("CIM_ComputerSystem", values);
}

}  // namespace NInventory
