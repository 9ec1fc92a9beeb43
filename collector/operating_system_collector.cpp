// The operating system: os-release, the kernel's identity under /proc/sys/kernel and its uptime.
#include <cerrno>
#include <cmath>

#include "collector/cim_datetime.h"
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/device_text.h"
#include "collector/inventory_roots.h"
#include "collector/os_release.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

std::optional<std::string> Lookup(const std::map<std::string, std::string>& assignments,
                                  std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const auto found = assignments.find(key);
    if (found != assignments.end() && !found->second.empty()) return SanitizeDeviceText(found->second);
  }
  return std::nullopt;
}

std::optional<std::int64_t> BootTime(const std::string& procRoot) {
  const auto stat = ReadWholeFile(JoinPath(procRoot, "stat"));
  if (!stat) return std::nullopt;
  for (const std::string& line : SplitLines(*stat)) {
    const auto words = SplitWords(line);
    if (words.size() == 2 && words[0] == "btime") return ParseSigned(words[1]);
  }
  return std::nullopt;
}

// Whole seconds of an uptime; nothing for one that is negative, not finite or beyond what a
// signed count of seconds holds.
std::optional<std::int64_t> UptimeSeconds(const std::optional<double>& seconds) {
  // 2^63 as a double; every smaller double converts exactly.
  constexpr double kLimit = 9223372036854775808.0;
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(std::floor(*seconds));
}

// The os-release text: /etc's, else /usr/lib's when /etc has none. In a tree, a link to an
// absolute path ("/usr/lib/os-release") points into the tree, never into this machine.
std::string OsReleaseText(const TInventoryRoots& roots) {
  for (const std::string* path : {&roots.osReleasePath, &roots.osReleaseFallbackPath}) {
    std::string read = *path;
    const auto target = ReadLinkTarget(read);
    if (target && !target->empty() && (*target)[0] == '/' && roots.fileSystemRoot != "/") {
      read = JoinPath(roots.fileSystemRoot, target->substr(1));
    }
    int openError = 0;
    const auto text = ReadWholeFile(read, 65536, &openError);
    if (text) return *text;
    if (openError != ENOENT) break;  // there but unreadable: /usr/lib's does not stand for it
  }
  return "";
}

}  // namespace

void CollectOperatingSystem(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const std::string kernel = JoinPath(roots.procRoot, "sys/kernel");
  const auto release = ParseOsRelease(OsReleaseText(roots));
  const auto kernelName = ReadDeviceText(JoinPath(kernel, "ostype"));
  const auto name = Lookup(release, {"PRETTY_NAME", "NAME"});
  if (!name && !kernelName) return;

  TPropertyValues values;
  AddText(values, "Name", name ? name : kernelName);
  AddText(values, "Version", Lookup(release, {"VERSION", "VERSION_ID"}));
  AddText(values, "KernelName", kernelName);
  AddText(values, "KernelRelease", ReadDeviceText(JoinPath(kernel, "osrelease")));
  AddText(values, "KernelVersion", ReadDeviceText(JoinPath(kernel, "version")));
  AddText(values, "Architecture", sources.Architecture());

  const std::string uptimePath = JoinPath(roots.procRoot, "uptime");
  const auto line = ReadRawLine(uptimePath);
  const auto words = line ? SplitWords(*line) : std::vector<std::string>();
  const auto uptime = UptimeSeconds(words.empty() ? std::nullopt : ParseReal(words[0]));
  // An uptime that is there but cannot be a count of seconds is told, not silently left out.
  if (line && !uptime) sources.NoteUnparsed(uptimePath);
  // The kernel's own boot time; without it, the time of collection less the uptime.
  std::optional<std::int64_t> bootTime = BootTime(roots.procRoot);
  std::int64_t difference = 0;
  const auto now = KnownCollectionTime(roots);
  if (!bootTime && uptime && now && !__builtin_sub_overflow(*now, *uptime, &difference)) {
    bootTime = difference;
  }
  if (bootTime) AddDateTime(values, "LastBootUpTime", FormatCimDateTime(*bootTime));
  if (uptime) AddUnsigned(values, "UptimeSeconds", static_cast<std::uint64_t>(*uptime));

  DefineSchemaClass(builder, "CIM_OperatingSystem");
  builder.AddInstance("CIM_OperatingSystem", values);
}

}  // namespace NInventory
