// The computer system: host name, the firmware's DMI identification in /sys/class/dmi/id and
// the board, and whether it is a virtual machine or a container.
#include <string>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/inventory_omission.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"
#include "collector/virtualisation.h"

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

bool HasFlag(const std::vector<TCpuInfoBlock>& blocks, const std::string& flag) {
  if (blocks.empty()) return false;
  const auto flags = blocks.front().find("flags");
  if (flags == blocks.front().end()) return false;
  for (const std::string& word : SplitWords(flags->second)) {
    if (word == flag) return true;
  }
  return false;
}

bool Exists(const std::string& path) { return IsFile(path) || IsFolder(path); }

}  // namespace

void CollectComputerSystem(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string dmi = JoinPath(roots.sysRoot, "class/dmi/id");
  const auto field = [&](const char* name) { return ReadDeviceText(JoinPath(dmi, name)); };
  // Serial numbers and the UUID are readable by root only; a refused read is recorded.
  std::vector<std::string> refused;
  const auto rootField = [&](const char* name, const char* property) {
    int error = 0;
    const auto text = ReadDeviceText(JoinPath(dmi, name), &error);
    if (IsPermissionError(error)) refused.push_back(property);
    return text;
  };

  TPropertyValues values;
  // A machine without a readable host name is still one machine.
  AddText(values, "Name", ReadDeviceText(JoinPath(roots.procRoot, "sys/kernel/hostname")).value_or("localhost"));
  const auto vendor = field("sys_vendor");
  const auto product = field("product_name");
  AddText(values, "Manufacturer", vendor);
  AddText(values, "Model", product);
  AddText(values, "Version", field("product_version"));
  AddText(values, "Family", field("product_family"));
  AddText(values, "SKU", field("product_sku"));
  AddText(values, "SerialNumber", rootField("product_serial", "SerialNumber"));
  AddText(values, "UUID", rootField("product_uuid", "UUID"));
  // What an audit reads off the case: the chassis's own serial number and the asset tag.
  AddText(values, "ChassisSerialNumber", rootField("chassis_serial", "ChassisSerialNumber"));
  AddText(values, "ChassisAssetTag", field("chassis_asset_tag"));
  if (const auto chassis = ReadUnsigned(JoinPath(dmi, "chassis_type"))) {
    AddText(values, "ChassisType", ChassisTypeName(*chassis));
  }
  const auto biosVendor = field("bios_vendor");
  AddText(values, "BIOSVendor", biosVendor);
  AddText(values, "BIOSVersion", field("bios_version"));
  AddText(values, "BIOSReleaseDate", field("bios_date"));
  AddText(values, "BIOSRelease", field("bios_release"));
  AddText(values, "BoardVendor", field("board_vendor"));
  AddText(values, "BoardName", field("board_name"));
  AddText(values, "BoardVersion", field("board_version"));
  AddText(values, "BoardSerialNumber", rootField("board_serial", "BoardSerialNumber"));

  TVirtualisationClues machine;
  machine.hypervisorType = ReadDeviceText(JoinPath(roots.sysRoot, "hypervisor/type"));
  machine.systemVendor = vendor;
  machine.productName = product;
  machine.biosVendor = biosVendor;
  if (roots.IsRunningMachine()) machine.cpuidVendor = CpuidHypervisorVendor();
  machine.hypervisorFlag = HasFlag(sources.CpuInfo(), "hypervisor");
  AddText(values, "Hypervisor", HypervisorName(machine));

  TContainerClues container;
  container.systemdContainer = ReadDeviceText(JoinPath(roots.fileSystemRoot, "run/systemd/container"));
  container.dockerEnvironment = Exists(JoinPath(roots.fileSystemRoot, ".dockerenv"));
  container.containerEnvironment = Exists(JoinPath(roots.fileSystemRoot, "run/.containerenv"));
  container.initControlGroups = ReadWholeFile(JoinPath(roots.procRoot, "1/cgroup")).value_or("");
  AddText(values, "ContainerEngine", ContainerEngineName(container));

  DefineSchemaClass(builder, "CIM_ComputerSystem");
  builder.AddInstance("CIM_ComputerSystem", values);
  for (const std::string& property : refused) AddRootOmission(builder, "CIM_ComputerSystem", property);
  // A machine whose firmware gives no DMI table (many virtual machines, most ARM boards) has
  // no such folder: its make, model and serial numbers are unknown, not withheld.
  if (IsAbsent(roots.sysRoot, "class/dmi/id")) AddAbsence(builder, "CIM_ComputerSystem", TAbsence::Absent, {"/sys/class/dmi/id"});
}

}  // namespace NInventory
