// The list of collectors and the run of all of them into one namespace.
#include "collector/collectors.h"

namespace NInventory {

// Pairs a label with each collector function and runs them in table order, all reading from the
// same roots, sharing one TSharedSources and adding to one namespace builder. The order matters at
// the end: load samples stay last because they also count the files earlier collectors could not
// understand, so a new entry goes above them.
const std::vector<TInventoryCollector>& InventoryCollectors() {
  static const std::vector<TInventoryCollector> collectors = {
      {"computer system", CollectComputerSystem},
      {"operating system", CollectOperatingSystem},
      {"processors", CollectProcessors},
      {"processor vulnerabilities", CollectCpuVulnerabilities},
      {"memory", CollectMemory},
      {"memory errors", CollectMemoryErrors},
      {"block devices", CollectBlockDevices},
      {"NVMe controllers", CollectNvmeControllers},
      {"network ports", CollectNetworkPorts},
      {"storage networks", CollectStorageNetworks},
      {"PCI devices", CollectPciDevices},
      {"USB devices", CollectUsbDevices},
      {"power supplies", CollectPowerSupplies},
      {"sensors", CollectSensors},
      {"thermal zones and cooling devices", CollectThermal},
      {"load samples", CollectLoadSamples},
  };
  return collectors;
}

// No exception is caught here, so one that leaves a collector ends the run and no namespace is
// built.
NORXNXA20::PCIMNamespace CollectInventory(const TInventoryRoots& roots) {
  TNamespaceBuilder builder("root/cimv2");
  TSharedSources sources(roots);
  for (const TInventoryCollector& collector : InventoryCollectors()) collector.collect(roots, sources, builder);
  return builder.Build();
}

}  // namespace NInventory
