// The roots of a collection: the running machine's defaults, fixture trees and the clock.
#include "collector/inventory_roots.h"

#include <cerrno>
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
  roots.osReleaseFallbackPath = JoinPath(treeRoot, "usr/lib/os-release");
  roots.pciIdsPath = JoinPath(treeRoot, "usr/share/misc/pci.ids");
  roots.usbIdsPath = JoinPath(treeRoot, "usr/share/misc/usb.ids");
  roots.standInPath = JoinPath(treeRoot, "fixture");
  roots.fileSystemRoot = treeRoot;
  return roots;
}

std::optional<std::int64_t> KnownCollectionTime(const TInventoryRoots& roots) {
  // A tree is collected now, as the running machine is, unless it pins a time (the fixtures
  // do, so that their reports stay the same).
  const auto clock = static_cast<std::int64_t>(std::time(nullptr));
  if (roots.standInPath.empty()) return clock;
  int openError = 0;
  const auto pinned = ReadWholeFile(JoinPath(roots.standInPath, "now"), kMaxFileBytes, &openError);
  if (!pinned) return openError == ENOENT ? std::optional<std::int64_t>(clock) : std::nullopt;
  return ParseSigned(*pinned);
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
