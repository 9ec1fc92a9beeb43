// The live inventory: builds the namespace of a Linux machine from its /sys and /proc trees.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "collector/inventory_api.h"
#include "platform/nxacore/cim_model.h"

namespace NInventory {

// Where the collectors read. The defaults are the running machine; a test points every path
// into a fixture tree instead (see FixtureRoots).
struct INVENTORY_API TInventoryRoots {
  std::string sysRoot = "/sys";
  std::string procRoot = "/proc";
  std::string osReleasePath = "/etc/os-release";
  // Read when osReleasePath is absent, as the operating system's own tools do.
  std::string osReleaseFallbackPath = "/usr/lib/os-release";
  std::string pciIdsPath = "/usr/share/misc/pci.ids";
  std::string usbIdsPath = "/usr/share/misc/usb.ids";
  // The root of the file system, where container engines leave their marks (/.dockerenv).
  std::string fileSystemRoot = "/";
  // Empty on the running machine, where file system use, IPv4 addresses and the clock come
  // from system calls. Set, it names a folder of plain files that stand in for them:
  //   now      seconds since the epoch, the time of collection (without it, the clock)
  //   statvfs  one line per mount point: MOUNTPOINT FRAGMENTSIZE BLOCKS BLOCKSFREE BLOCKSAVAILABLE
  //   ipv4     one line per address: INTERFACE ADDRESS/PREFIX
  // What statvfs and ipv4 do not hold is absent from the namespace.
  std::string standInPath;

  // True when the system calls of this process may speak for the roots: the roots are the
  // real ones and no stand-in folder is given.
  bool IsRunningMachine() const;
};

// Roots that point into the fixture tree at treeRoot: sys/, proc/, etc/os-release (or
// usr/lib/os-release),
// usr/share/misc/{pci,usb}.ids and the stand-in folder fixture/; its file system root is treeRoot.
INVENTORY_API TInventoryRoots FixtureRoots(const std::string& treeRoot);

class TSharedSources;

// One source of inventory: reads what it knows under the roots (and the sources it shares with
// other collectors) and adds its classes and instances to the builder. A source the machine
// lacks adds nothing and is no error; a class is defined only when it gets an instance.
typedef void (*TCollectInventoryFunction)(const TInventoryRoots& roots, TSharedSources& sources,
                                          NORXNXA20::TNamespaceBuilder& builder);

struct TInventoryCollector {
  const char* name;
  TCollectInventoryFunction collect;
};

// Every collector, in the order CollectInventory runs them.
INVENTORY_API const std::vector<TInventoryCollector>& InventoryCollectors();

// Runs every collector over the roots into a namespace "root/cimv2".
INVENTORY_API NORXNXA20::PCIMNamespace CollectInventory(const TInventoryRoots& roots = TInventoryRoots());

}  // namespace NInventory
