// What every collector needs from its roots beyond the paths: the time of collection and the
// stand-in files of a fixture tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/inventory/inventory.h"

namespace NInventory {

// Seconds since the epoch: the clock on the running machine, the stand-in "now" otherwise.
std::int64_t CollectionTime(const TInventoryRoots& roots);
// Whether CollectionTime is the time the data was taken: on the running machine, or in a tree
// that pins its time; a tree that pins none is dated at the epoch.
bool KnowsCollectionTime(const TInventoryRoots& roots);

// The lines of a stand-in file split into blank-separated words, comment lines ("#") and
// blank lines left out; empty when the roots have no stand-in folder or no such file.
std::vector<std::vector<std::string>> ReadStandInTable(const TInventoryRoots& roots, const std::string& name);

}  // namespace NInventory
