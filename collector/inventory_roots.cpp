// The roots of a collection: the running machine's defaults, fixture trees and the clock.
#include "collector/inventory_roots.h"

#include <ctime>

#include "collector/sysfs_files.h"

namespace NInventory {

bool TInventoryRoots::IsRunningMachine() const {
  return standInPath.empty() && sysRoot == "/sys" && procRoot == "/proc";
}

TInventoryRoots FixtureRoots(const std::string& treeRoot) {
  TInventoryRoots roots;
  roots.sysRoot = JoinPath(treeRoot, "sys");
  roots.procRoot = JoinPath(treeRoot, "proc");
  roots.osReleasePath = JoinPath(treeRoot, "etc/os-release");
  roots.pciIdsPath = JoinPath(treeRoot, "usr/share/misc/pci.ids");
  roots.usbIdsPath = JoinPath(treeRoot, "usr/share/misc/usb.ids");
  roots.standInPath = JoinPath(treeRoot, "fixture");
  roots.fileSystemRoot = treeRoot;
  return roots;
}

std::optional<std::int64_t> KnownCollectionTime(const TInventoryRoots& roots) {
  if (roots.IsRunningMachine()) return static_cast<std::int64_t>(std::time(nullptr));
  if (roots.standInPath.empty()) return std::nullopt;
  return ReadSigned(JoinPath(roots.standInPath, "now"));
}

std::int64_t CollectionTime(const TInventoryRoots& roots) {
  // A tree that pins no time is collected at the epoch, never at the wall clock.
  return KnownCollectionTime(roots).value_or(0);
}

std::vector<std::vector<std::string>> ReadStandInTable(const TInventoryRoots& roots, const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  if (roots.standInPath.empty()) return rows;
  const auto content = ReadWholeFile(JoinPath(roots.standInPath, name));
  if (!content) return rows;
  for (const std::string& line : SplitLines(*content)) {
    auto words = SplitWords(line);
    if (!words.empty() && words[0][0] != '#') rows.push_back(std::move(words));
  }
  return rows;
}

}  // namespace NInventory
