// The operating system: os-release, the kernel's identity under /proc/sys/kernel and its uptime.
#include <cmath>

#include "platform/inventory/cim_datetime.h"
#include "platform/inventory/class_schema.h"
#include "platform/inventory/collectors.h"
#include "platform/inventory/device_text.h"
#include "platform/inventory/inventory_roots.h"
#include "platform/inventory/os_release.h"
#include "platform/inventory/property_values.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

// Describes the operating system in one instance, built from the os-release assignments, the files
// under sys/kernel and the stat and uptime files of the proc tree. Lookup picks the first usable
// os-release value, and BootTime supplies the kernel's boot time, which takes precedence over one
// worked out from the uptime. Details that cannot be read are passed on as empty optionals and do
// not stop the rest.
std::optional<std::string> Lookup(const std::map<std::string, std::string>& assignments,
                                  std::initializer_list<const char*> keys) {
  // The order of the keys is the order of preference; a key that is present but empty gives way to
  // the next.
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
    // The line reads like "btime 1700000000". The search ends here even when the number does not
    // parse.
    if (words.size() == 2 && words[0] == "btime") return ParseSigned(words[1]);
  }
  return std::nullopt;
}

}  // namespace

void CollectOperatingSystem(const TInventoryRoots& roots, TNamespaceBuilder& builder) {
  const std::string kernel = JoinPath(roots.procRoot, "sys/kernel");
  // An unreadable os-release is parsed as empty text, so the kernel's files can still provide an
  // instance.
  const auto release = ParseOsRelease(ReadWholeFile(roots.osReleasePath, 65536).value_or(""));
  const auto kernelName = ReadDeviceText(JoinPath(kernel, "ostype"));
  const auto name = Lookup(release, {"PRETTY_NAME", "NAME"});
  // Without a name from either source nothing is added, and the class stays undefined.
  if (!name && !kernelName) return;

  TPropertyValues values;
  AddText(values, "Name", name ? name : kernelName);
  AddText(values, "Version", Lookup(release, {"VERSION", "VERSION_ID"}));
  AddText(values, "KernelName", kernelName);
  AddText(values, "KernelRelease", ReadDeviceText(JoinPath(kernel, "osrelease")));
  AddText(values, "KernelVersion", ReadDeviceText(JoinPath(kernel, "version")));
  AddText(values, "Architecture", ReadDeviceText(JoinPath(kernel, "arch")));

  std::optional<std::uint64_t> uptime;
  if (const auto line = ReadRawLine(JoinPath(roots.procRoot, "uptime"))) {
    const auto words = SplitWords(*line);
    // The first word is the uptime in seconds; the second, the idle time, is not used.
    const auto seconds = words.empty() ? std::nullopt : ParseReal(words[0]);
    // Whole seconds only: 12345.67 becomes 12345. The sign is checked first because converting a
    // negative real to an unsigned integer is undefined.
    if (seconds && *seconds >= 0) uptime = static_cast<std::uint64_t>(std::floor(*seconds));
  }
  // The kernel's own boot time; without it, the time of collection less the uptime.
  std::optional<std::int64_t> bootTime = BootTime(roots.procRoot);
  if (!bootTime && uptime) bootTime = CollectionTime(roots) - static_cast<std::int64_t>(*uptime);
  if (bootTime) AddDateTime(values, "LastBootUpTime", FormatCimDateTime(*bootTime));
  AddUnsigned(values, "UptimeSeconds", uptime);

  DefineSchemaClass(builder, "CIM_OperatingSystem");
  builder.AddInstance("CIM_OperatingSystem", values);
}

}  // namespace NInventory
