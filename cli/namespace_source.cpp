// Where the namespace of a run comes from.
#include "cli/namespace_source.h"

#include <new>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_list.h"
#include "namespace_model/streamed_fleet.h"
#include "collector/inventory.h"

namespace NCimreport {

NORXNXA20::PCIMNamespace ObtainNamespace(const TOptions& options) {
  if (!options.namespaceFiles.empty()) {
    // A namespace saved is the fleet's whole; a report reads the machines one at a time.
    if (!options.saveNamespaceFile.empty()) return LoadNamespaces(options.namespaceFiles);
    return LoadStreamedFleet(ListNamespaceFiles(options.namespaceFiles), LoadNamespaceFile, TReaderCalls::Concurrent);
  }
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
