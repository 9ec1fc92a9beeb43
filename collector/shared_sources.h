// The sources that more than one collector reads, read once per collection.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collector/cpu_info.h"
#include "collector/inventory.h"
#include "collector/pci_ids.h"

namespace NInventory {

class TSharedSources {
 public:
  explicit TSharedSources(const TInventoryRoots& roots);

  // The blocks of the roots' /proc/cpuinfo.
  const std::vector<TCpuInfoBlock>& CpuInfo();
  // The names of the roots' pci.ids file (empty when it has none).
  const TPciNames& PciNames();
  // The machine's architecture, as KernelArchitecture gives it.
  const std::optional<std::string>& Architecture();
  // The entries of the roots' /sys/class/power_supply, in natural order.
  const std::vector<std::string>& PowerSupplyNames();

  // A file that a collector read but could not understand, left out of its class; the data
  // collection counts and names them. The path is the machine's ("/sys/..."), not the tree's.
  void NoteUnparsed(const std::string& path);
  const std::vector<std::string>& Unparsed() const { return unparsed; }

 private:
  const TInventoryRoots& roots;
  std::unique_ptr<std::vector<TCpuInfoBlock>> cpuInfo;
  std::unique_ptr<TPciNames> pciNames;
  std::unique_ptr<std::optional<std::string>> architecture;
  std::unique_ptr<std::vector<std::string>> powerSupplyNames;
  std::vector<std::string> unparsed;
};

}  // namespace NInventory
