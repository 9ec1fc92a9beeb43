// Battery health from the full and design capacities.
#include "collector/power_supply.h"

namespace NInventory {

std::optional<std::uint64_t> BatteryHealthPercent(const std::optional<std::uint64_t>& full,
                                                  const std::optional<std::uint64_t>& design) {
  if (!full || !design || *design == 0) return std::nullopt;
  // full * 200 may pass 64 bits.
  __extension__ typedef unsigned __int128 TWide;
  return static_cast<std::uint64_t>((static_cast<TWide>(*full) * 200 + *design) / (static_cast<TWide>(*design) * 2));
}

}  // namespace NInventory
