// The SMBIOS memory device structure (type 17) as the kernel exposes it raw in
// /sys/firmware/dmi/entries/17-*/raw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

struct TSmbiosMemoryDevice {
  std::uint64_t sizeBytes = 0;  // 0: the slot is empty
  std::optional<std::string> deviceLocator, bankLocator, manufacturer, serialNumber, partNumber;
  std::optional<std::uint64_t> speed;  // MT/s, the module's own
  std::optional<std::uint64_t> configuredSpeed;  // MT/s, as the memory controller runs it
  std::optional<std::string> memoryType;
};

// Decodes one raw structure. Every field is read only when the structure's formatted area
// holds it, and every string only when it lies whole within the data; a structure that is not
// a type 17 structure, or too short for its size field, or whose size is unknown, gives nothing.
// Strings are sanitised.
INVENTORY_API std::optional<TSmbiosMemoryDevice> ParseSmbiosMemoryDevice(const std::string& raw);

}  // namespace NInventory
