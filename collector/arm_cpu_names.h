// Names of processors that cpuinfo describes only by implementer and part number (arm64).
#pragma once

#include <optional>
#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

// The implementer's name for its code ("0x41" gives "ARM"), if known.
INVENTORY_API std::optional<std::string> ArmImplementerName(const std::string& implementer);

// A processor name from cpuinfo's "CPU implementer" and "CPU part" texts: "ARM Neoverse-N1"
// when both are known, else as much as is known with the raw numbers ("ARM part 0xd99",
// "implementer 0x99 part 0x001"); nothing when the implementer is absent.
INVENTORY_API std::optional<std::string> ArmProcessorName(const std::optional<std::string>& implementer,
                                                          const std::optional<std::string>& part);

}  // namespace NInventory
