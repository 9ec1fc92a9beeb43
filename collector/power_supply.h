// Arithmetic of battery readings.
#pragma once

#include <cstdint>
#include <optional>

#include "collector/inventory_api.h"

namespace NInventory {

// What a battery still holds of its design capacity, in whole percent rounded to nearest;
// nothing without both readings or for a design capacity of 0.
INVENTORY_API std::optional<std::uint64_t> BatteryHealthPercent(const std::optional<std::uint64_t>& full,
                                                                const std::optional<std::uint64_t>& design);

}  // namespace NInventory
