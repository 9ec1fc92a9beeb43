// Names and progress of stacked block devices.
#include "collector/storage_stack.h"

#include "collector/sysfs_files.h"

namespace NInventory {

std::optional<std::pair<std::string, std::string>> SplitLvmMapperName(const std::string& name) {
  std::string group;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] != '-') {
      group += name[at];
    } else if (at + 1 < name.size() && name[at + 1] == '-') {
      group += '-';
      ++at;
    } else {
      std::string volume;
      for (std::size_t rest = at + 1; rest < name.size(); ++rest) {
        volume += name[rest];
        if (name[rest] == '-' && rest + 1 < name.size() && name[rest + 1] == '-') ++rest;
      }
      if (group.empty() || volume.empty()) return std::nullopt;
      return std::make_pair(group, volume);
    }
  }
  return std::nullopt;
}

std::optional<std::string> DeviceMapperSubsystem(const std::string& uuid) {
  const std::size_t dash = uuid.find('-');
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  return uuid.substr(0, dash);
}

std::optional<std::uint64_t> SyncProgressPercent(const std::string& syncCompleted) {
  const std::size_t slash = syncCompleted.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto done = ParseUnsigned(syncCompleted.substr(0, slash));
  const auto total = ParseUnsigned(syncCompleted.substr(slash + 1));
  if (!done || !total || *total == 0 || *done > *total) return std::nullopt;
  // done * 100 may pass 64 bits.
  __extension__ typedef unsigned __int128 TWide;
  return static_cast<std::uint64_t>(static_cast<TWide>(*done) * 100 / *total);
}

}  // namespace NInventory
