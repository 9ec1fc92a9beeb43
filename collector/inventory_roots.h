// What every collector needs from its roots beyond the paths: the time of collection and the
// stand-in files of a fixture tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory.h"

namespace NInventory {

// Seconds since the epoch when the data is taken: the stand-in "now" of a tree that pins one,
// else the clock, as on the running machine; nothing when the pinned time is no number.
std::optional<std::int64_t> KnownCollectionTime(const TInventoryRoots& roots);

// The lines of a stand-in file split into blank-separated words, comment lines ("#") and
// blank lines left out; empty when the roots have no stand-in folder or no such file.
std::vector<std::vector<std::string>> ReadStandInTable(const TInventoryRoots& roots, const std::string& name);

}  // namespace NInventory
