// Reads each shared source the first time a collector asks for it.
#include "collector/shared_sources.h"

#include "collector/kernel_identity.h"
#include "collector/sysfs_files.h"

namespace NInventory {

// A cpuinfo of thousands of processors runs to megabytes; pci.ids to a few.
constexpr std::size_t kMaxCpuInfoBytes = 16 << 20;
constexpr std::size_t kMaxIdsBytes = 16 << 20;

TSharedSources::TSharedSources(const TInventoryRoots& collectionRoots) : roots(collectionRoots) {}

const std::vector<TCpuInfoBlock>& TSharedSources::CpuInfo() {
  if (!cpuInfo) {
    cpuInfo = std::make_unique<std::vector<TCpuInfoBlock>>(
        ParseCpuInfo(ReadWholeFile(JoinPath(roots.procRoot, "cpuinfo"), kMaxCpuInfoBytes).value_or("")));
  }
  return *cpuInfo;
}

const TPciNames& TSharedSources::PciNames() {
  if (!pciNames) {
    pciNames = std::make_unique<TPciNames>(ReadWholeFile(roots.pciIdsPath, kMaxIdsBytes).value_or(""));
  }
  return *pciNames;
}

const std::optional<std::string>& TSharedSources::Architecture() {
  if (!architecture) architecture = std::make_unique<std::optional<std::string>>(KernelArchitecture(roots));
  return *architecture;
}

const std::vector<std::string>& TSharedSources::PowerSupplyNames() {
  if (!powerSupplyNames) {
    const std::string supplies = JoinPath(roots.sysRoot, "class/power_supply");
    powerSupplyNames = std::make_unique<std::vector<std::string>>(ListFolder(supplies));
  }
  return *powerSupplyNames;
}

void TSharedSources::NoteUnparsed(const std::string& path) {
  // The tree's folders stand for the machine's /sys and /proc.
  for (const auto& [root, machine] : {std::make_pair(roots.sysRoot, "/sys"), std::make_pair(roots.procRoot, "/proc")}) {
    if (path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/')) {
      unparsed.push_back(machine + path.substr(root.size()));
      return;
    }
  }
  unparsed.push_back(path);
}

}  // namespace NInventory
