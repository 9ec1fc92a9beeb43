// Where the namespace of a run comes from.
#include "cli/namespace_source.h"

#include <new>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_list.h"
#include "collector/inventory.h"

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
