// Memory: the totals of /proc/meminfo, and the memory modules that the firmware's SMBIOS
// tables list where the kernel exposes them (readable by root only).
#include <map>

#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/smbios_memory_device.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

// Reads memory information from two independent sources, so a missing meminfo does not keep the
// modules from being reported, nor the other way round. Both halves gather their values first and
// define their schema class only once there is an instance to add, which keeps empty classes out
// of the builder.
void CollectTotals(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const auto meminfo = ReadWholeFile(JoinPath(roots.procRoot, "meminfo"));
  if (!meminfo) return;
  std::map<std::string, std::uint64_t> kibibytes;
  for (const std::string& line : SplitLines(*meminfo)) {
    const auto words = SplitWords(line);
    // Accepts lines such as "MemTotal: 16000 kB"; the number is required, the unit is not looked
    // at.
    if (words.size() < 2 || words[0].back() != ':') continue;
    // The key is stored without its colon, and a repeated key keeps the last number.
    if (const auto number = ParseUnsigned(words[1])) kibibytes[words[0].substr(0, words[0].size() - 1)] = *number;
  }
  const auto bytes = [&](const char* key) -> std::optional<std::uint64_t> {
    const auto found = kibibytes.find(key);
    if (found == kibibytes.end()) return std::nullopt;
    // The "kB" of meminfo means 1024 bytes, so 16000 becomes 16384000.
    return found->second * 1024;
  };
  // The total is the one figure that must be present; the others may be absent and are then passed
  // on as empty optionals.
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
  std::vector<TPropertyValues> modules;
  for (const std::string& name : ListFolder(entries)) {
    // The kernel names these folders by structure type and instance, as in "17-0", and type 17 is
    // the SMBIOS memory device.
    if (name.compare(0, 3, "17-") != 0) continue;
    const auto raw = ReadWholeFile(JoinPath(JoinPath(entries, name), "raw"), 65536);
    const auto device = raw ? ParseSmbiosMemoryDevice(*raw) : std::nullopt;
    // SMBIOS lists empty slots too, with a size of zero; they are no modules and are left out.
    if (!device || device->sizeBytes == 0) continue;
    TPropertyValues values;
    // The folder name is different for each entry, so it tells apart modules whose other texts are
    // equal.
    AddText(values, "Tag", name);
    AddText(values, "DeviceLocator", device->deviceLocator);
    AddText(values, "BankLabel", device->bankLocator);
    AddUnsigned(values, "Capacity", device->sizeBytes);
    AddUnsigned(values, "Speed", device->speed);
    AddText(values, "Manufacturer", device->manufacturer);
    AddText(values, "PartNumber", device->partNumber);
    AddText(values, "SerialNumber", device->serialNumber);
    AddText(values, "MemoryType", device->memoryType);
    modules.push_back(std::move(values));
  }
  if (modules.empty()) return;
  DefineSchemaClass(builder, "CIM_PhysicalMemory");
  for (const TPropertyValues& values : modules) builder.AddInstance("CIM_PhysicalMemory", values);
}

}  // namespace

void CollectMemory(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  CollectTotals(roots, builder);
  CollectModules(roots, builder);
}

}  // namespace NInventory
