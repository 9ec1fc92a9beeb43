// The namespace of inventory changes that the report of a comparison is written from.
#pragma once

#include <string>

#include "namespace_model/namespace_diff.h"
#include "host/cim_objects.h"

namespace NCimreport {

// The comparison as change records (docs/inventory-changes.md): one comparison instance, one
// count per section with changes, one change per added, removed or changed item, numbered in
// the order of the diff. Values keep their text exactly; the report shows them in their units.
NORXNXA20::PCIMNamespace MakeChangeNamespace(const TInventoryDiff& diff, const std::string& oldInventory,
                                             const std::string& newInventory, bool compareVolatile);

// One inventory of a comparison: a namespace file, or a folder of them for a fleet. Throws
// TNamespaceFileError, one line naming the file and the place, when a file is bad.
TInventorySide LoadInventorySide(const std::string& argument);

// The change namespace of the inventories oldArgument and newArgument (LoadInventorySide);
// differs tells whether they differ. Throws TNamespaceFileError.
NORXNXA20::PCIMNamespace CompareInventoryFiles(const std::string& oldArgument, const std::string& newArgument,
                                               bool compareVolatile, bool* differs);

}  // namespace NCimreport
