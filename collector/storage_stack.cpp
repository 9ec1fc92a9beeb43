// Names and progress of stacked block devices.
#include "collector/storage_stack.h"

#include "collector/sysfs_files.h"

namespace NInventory {

// Parses text that the caller has already read and opens no files itself. Text that does not fit
// the expected form gives nothing, while the mdstat parser skips such lines and keeps what it
// found elsewhere. That parser goes through the text line by line, remembers which array the
// indented lines belong to, and gets its progress from the same share calculation that serves
// sync_completed. Mapper names are read from the left, where the first single dash ends the group
// and a doubled one stands for a dash within it.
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
      // After the separator a single dash is kept as it is and a doubled one becomes one, so both
      // "vg-a-b" and "vg-a--b" give the volume "a-b".
      for (std::size_t rest = at + 1; rest < name.size(); ++rest) {
        volume += name[rest];
        if (name[rest] == '-' && rest + 1 < name.size() && name[rest + 1] == '-') ++rest;
      }
      // A name such as "-root" or "vg-" lacks one of its two parts.
      if (group.empty() || volume.empty()) return std::nullopt;
      return std::make_pair(group, volume);
    }
  }
  return std::nullopt;
}

std::optional<std::string> DeviceMapperSubsystem(const std::string& uuid) {
  const std::size_t dash = uuid.find('-');
  // A uuid that begins with the dash has an empty prefix, which counts as none.
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  return uuid.substr(0, dash);
}

std::optional<std::uint64_t> SyncProgressPercent(const std::string& syncCompleted) {
  const std::size_t slash = syncCompleted.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto done = ParseUnsigned(syncCompleted.substr(0, slash));
  const auto total = ParseUnsigned(syncCompleted.substr(slash + 1));
  // The zero check guards the division below, and a count beyond the total would give more than
  // 100 percent.
  if (!done || !total || *total == 0 || *done > *total) return std::nullopt;
  // done * 100 may pass 64 bits.
  __extension__ typedef unsigned __int128 TWide;
  // The division rounds down: 1024 of 4096 is 102400 / 4096 = 25, and 100 comes only when done
  // equals total.
  return static_cast<std::uint64_t>(static_cast<TWide>(*done) * 100 / *total);
}

std::optional<TRaidDiskCount> ParseRaidDisks(const std::string& raidDisks) {
  const auto words = SplitWords(raidDisks);
  if (words.empty() || words.size() > 2) return std::nullopt;
  TRaidDiskCount count;
  const auto members = ParseUnsigned(words[0]);
  if (!members) return std::nullopt;
  count.members = *members;
  if (words.size() == 2) {
    const std::string& before = words[1];
    if (before.size() < 3 || before.front() != '(' || before.back() != ')') return std::nullopt;
    count.reshapedFrom = ParseUnsigned(before.substr(1, before.size() - 2));
    // A bad earlier count rejects the whole text, rather than passing the members off as a count
    // without a reshape.
    if (!count.reshapedFrom) return std::nullopt;
  }
  return count;
}

std::map<std::string, TMdStatArray> ParseMdStat(const std::string& text) {
  std::map<std::string, TMdStatArray> arrays;
  // Points into the map, whose entries stay in place when later arrays are added. It is null
  // outside an array, so the indented lines there are skipped.
  TMdStatArray* current = nullptr;
  for (const std::string& line : SplitLines(text)) {
    const auto words = SplitWords(line);
    // Skipping blank lines first makes line[0] and words[0] below valid; a blank line does not end
    // the current array.
    if (words.empty()) continue;
    // "md0 : active raid1 sdb2[1] sda2[0]" starts an array; its lines are indented.
    if (line[0] != ' ' && line[0] != '\t') {
      // "Personalities : [raid1]" also has the colon, so the "md" prefix is needed too. The lookup
      // creates the entry, so an array is listed even when no detail follows.
      current = words.size() >= 2 && words[1] == ":" && words[0].compare(0, 2, "md") == 0 ? &arrays[words[0]] : nullptr;
      continue;
    }
    if (current == nullptr) continue;
    if (words.size() >= 2 && words[1] == "blocks") {
      // mdstat counts blocks of 1 KiB.
      const auto blocks = ParseUnsigned(words[0]);
      // The limit is tested before multiplying, so a count too large for bytes leaves the size
      // empty instead of wrapping.
      if (blocks && *blocks <= UINT64_MAX / 1024) current->sizeBytes = *blocks * 1024;
    } else if (words[0] == "bitmap:") {
      const std::string rest = TrimBlanks(line.substr(line.find("bitmap:") + 7));
      if (!rest.empty()) current->bitmap = rest;
    } else if (words[0].front() == '[' && words.size() >= 4 && words[2] == "=") {
      // "[=>....]  reshape =  8.2% (160262144/1953382400) finish=211.7min speed=141098K/sec"
      current->action = words[1];
      const std::string done = words.size() >= 5 ? words[4] : "";
      if (done.size() > 2 && done.front() == '(' && done.back() == ')') {
        // The percentage comes from the counts in brackets, not from the printed "8.2%": the line
        // above gives 8.
        current->progressPercent = SyncProgressPercent(done.substr(1, done.size() - 2));
      }
    }
  }
  return arrays;
}

}  // namespace NInventory
