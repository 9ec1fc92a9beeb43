// What every collector needs from its roots beyond the paths: the time of collection and the
// stand-in files of a fixture tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory.h"

namespace NInventory {

// Seconds since the epoch when the data is taken: the clock on the running machine, the
// stand-in "now" of a tree that pins one; nothing for a tree that pins none.
std::optional<std::int64_t> KnownCollectionTime(const TInventoryRoots& roots);
// The same, a tree that pins no time dated at the epoch.
std::int64_t CollectionTime(const TInventoryRoots& roots);

// The lines of a stand-in file split into blank-separated words, comment lines ("#") and
// blank lines left out; empty when the roots have no stand-in folder or no such file.
std::vector<std::vector<std::string>> ReadStandInTable(const TInventoryRoots& roots, const std::string& name);

}  // namespace NInventory
