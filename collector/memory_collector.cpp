// Memory: the totals of /proc/meminfo, and the memory modules and empty slots that the
// firmware's SMBIOS tables list where the kernel exposes them (readable by root only).
#include <map>

#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/inventory_omission.h"
#include "collector/property_values.h"
#include "collector/smbios_memory_device.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// An SMBIOS structure is at most a few kilobytes.
constexpr std::size_t kMaxStructureBytes = 65536;

void CollectTotals(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const auto meminfo = ReadWholeFile(JoinPath(roots.procRoot, "meminfo"));
  if (!meminfo) return;
  std::map<std::string, std::uint64_t> kibibytes;
  for (const std::string& line : SplitLines(*meminfo)) {
    const auto words = SplitWords(line);
    if (words.size() < 2 || words[0].back() != ':') continue;
    if (const auto number = ParseUnsigned(words[1])) kibibytes[words[0].substr(0, words[0].size() - 1)] = *number;
  }
  // A count of kibibytes too large to be a count of bytes is left out.
  const auto bytes = [&](const char* key) -> std::optional<std::uint64_t> {
    const auto found = kibibytes.find(key);
    if (found == kibibytes.end() || found->second > UINT64_MAX / 1024) return std::nullopt;
    return found->second * 1024;
  };
  if (!bytes("MemTotal")) return;

  TPropertyValues values;
  AddText(values, "DeviceID", "System memory");
  AddUnsigned(values, "TotalBytes", bytes("MemTotal"));
  AddUnsigned(values, "AvailableBytes", bytes("MemAvailable"));
  AddUnsigned(values, "SwapTotalBytes", bytes("SwapTotal"));
  AddUnsigned(values, "SwapFreeBytes", bytes("SwapFree"));
  DefineSchemaClass(builder, "CIM_Memory");
  builder.AddInstance("CIM_Memory", values);
}

void CollectModules(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const std::string entries = JoinPath(roots.sysRoot, "firmware/dmi/entries");
  const auto names = ReadFolderNames(entries);
  std::vector<TPropertyValues> modules;
  bool refused = false;
  bool listed = false;  // the firmware's table has an entry of a memory device
  for (const std::string& name : names.value_or(std::vector<std::string>())) {
    if (name.compare(0, 3, "17-") != 0) continue;
    listed = true;
    int error = 0;
    const auto raw = ReadWholeFile(JoinPath(JoinPath(entries, name), "raw"), kMaxStructureBytes, &error);
    refused = refused || IsPermissionError(error);
    const auto device = raw ? ParseSmbiosMemoryDevice(*raw) : std::nullopt;
    if (!device) continue;
    const bool installed = device->sizeBytes != 0;
    TPropertyValues values;
    AddText(values, "Tag", SanitizeDeviceText(name));
    AddText(values, "DeviceLocator", device->deviceLocator);
    AddText(values, "BankLabel", device->bankLocator);
    if (installed) {
      AddUnsigned(values, "Capacity", device->sizeBytes);
      AddUnsigned(values, "Speed", device->speed);
      AddText(values, "Manufacturer", device->manufacturer);
      AddText(values, "PartNumber", device->partNumber);
      AddText(values, "SerialNumber", device->serialNumber);
      AddText(values, "MemoryType", device->memoryType);
      AddUnsigned(values, "ConfiguredSpeed", device->configuredSpeed);
    }
    AddBoolean(values, "Installed", installed);
    modules.push_back(std::move(values));
  }
  if (refused) AddRootOmission(builder, "CIM_PhysicalMemory");
  // Without the firmware's SMBIOS table, or with one that lists no memory device, no module is
  // known; a table that lists them unread says nothing of the machine.
  if (IsAbsent(roots.sysRoot, "firmware/dmi/entries")) {
    AddAbsence(builder, "CIM_PhysicalMemory", TAbsence::Absent, {"/sys/firmware/dmi/entries"});
  } else if (names && !listed) {
    AddAbsence(builder, "CIM_PhysicalMemory", TAbsence::ListsNone, {"/sys/firmware/dmi/entries"});
  }
  if (modules.empty()) return;
  DefineSchemaClass(builder, "CIM_PhysicalMemory");
  for (const TPropertyValues& values : modules) builder.AddInstance("CIM_PhysicalMemory", values);
}

}  // namespace

void CollectMemory(const TInventoryRoots& roots, TSharedSources& /*sources*/, TNamespaceBuilder& builder) {
  CollectTotals(roots, builder);
  CollectModules(roots, builder);
}

}  // namespace NInventory
