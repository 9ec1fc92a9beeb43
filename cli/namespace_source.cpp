// Where the namespace of a run comes from.
#include "cli/namespace_source.h"

#include <new>

#include "cli/namespace_file.h"
#include "cli/namespace_list.h"
#include "platform/inventory/inventory.h"

namespace NCimreport {

NORXNXA20::PCIMNamespace ObtainNamespace(const TOptions& options) {
  if (!options.namespaceFiles.empty()) return LoadNamespaces(options.namespaceFiles);
  const NInventory::TInventoryRoots roots =
      options.collectRoot.empty() ? NInventory::TInventoryRoots() : NInventory::FixtureRoots(options.collectRoot);
  try {
    return NInventory::CollectInventory(roots);
  } catch (const std::bad_alloc&) {
    throw;  // "out of memory", like anywhere else
  } catch (const std::exception& failure) {
    throw TCollectionError(std::string("collecting the inventory failed: ") + failure.what());
  }
}

}  // namespace NCimreport
