// The machine at a glance, from the classes of the inventory.
#include "platform/report/machine_glance.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

#include "host/cim_value.h"
#include "text_rules/control_escape.h"
#include "platform/report/counted_disks.h"
#include "inventory_report/value_units.h"

namespace NMachineGlance {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The spaces belong to the constant, so a count and its text are joined through it with nothing
// else between them.
const char* const kTimes = " \xC3\x97 ";  // " × "

// A class the namespace lacks gives an empty list rather than a failure, so a caller's loop runs
// zero times and its row drops out in Add.
std::vector<PCIMInstance> InstancesOf(const PCIMNamespace& cimNamespace, const std::string& className) {
  // Asked only of a class the namespace has, as the namespace may refuse another.
  if (!cimNamespace->GetClass(className, TCIMContext())) return {};
  return cimNamespace->GetInstances(className, TCIMContext());
}

// Missing, null and array values all come back as an empty string, which Add later drops. Control
// characters are escaped here, so callers can join the result into a line as it is.
std::string Text(const PCIMInstance& instance, const std::string& name) {
  if (!instance->HasProperty(name, TCIMContext())) return std::string();
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  return value.IsNull() || value.IsArray() ? std::string() : NControlEscape::EscapeControls(value.ToString());
}

// Zero stands for a missing, null, array, non-integer or negative value as well as for a real
// zero. Callers read it as "not known"; where a real zero matters, as for the uptime, the presence
// of the property has to be asked separately.
std::uint64_t Number(const PCIMInstance& instance, const std::string& name) {
  if (!instance->HasProperty(name, TCIMContext())) return 0;
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  if (value.IsNull() || value.IsArray()) return 0;
  if (value.GetType() == TCIMValue::TType::UnsignedInteger) return value.GetUnsigned();
  // The sign is tested before the cast because -1 would otherwise turn into 18446744073709551615
  // and swamp every sum it enters.
  if (value.GetType() == TCIMValue::TType::SignedInteger && value.GetSigned() > 0) {
    return static_cast<std::uint64_t>(value.GetSigned());
  }
  return 0;
}

// The counterpart of Text for arrays: a single value gives no texts here, just as an array gives
// an empty one there. Each element is escaped on its own and keeps its place.
std::vector<std::string> Texts(const PCIMInstance& instance, const std::string& name) {
  std::vector<std::string> texts;
  if (!instance->HasProperty(name, TCIMContext())) return texts;
  const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  if (!value.IsArray()) return texts;
  for (const TCIMValue& element : value.GetElements()) texts.push_back(NControlEscape::EscapeControls(element.ToString()));
  return texts;
}

// "2 × A, 1 × B": the texts counted in the order they first come.
std::string CountedTexts(const std::vector<std::string>& texts) {
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (const std::string& text : texts) {
    // A linear search over pairs keeps the order of first appearance, which a map sorted by text
    // would lose: A, B, A gives "2 × A, 1 × B". The texts must match exactly to be counted
    // together.
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& count) { return count.first == text; });
    if (found == counts.end()) {
      counts.emplace_back(text, 1);
    } else {
      ++found->second;
    }
  }
  std::string joined;
  for (const auto& [text, count] : counts) {
    joined += (joined.empty() ? "" : ", ") + std::to_string(count) + kTimes + text;
  }
  return joined;
}

// Drops empty lines, and then the whole row if no line is left. This lets Rows call it for every
// label without first asking whether the machine has anything to say there.
void Add(std::vector<TRow>& rows, const std::string& label, std::vector<std::string> lines) {
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  if (!lines.empty()) rows.push_back({label, std::move(lines)});
}

// Names are counted per processor while cores and threads are summed over all of them. Two
// processors of one name with 4 cores and 8 threads each give "2 × NAME; 8 cores, 16 threads in
// all"; one alone gives "1 × NAME, 4 cores, 8 threads".
std::string Processors(const PCIMNamespace& cimNamespace) {
  const std::vector<PCIMInstance> processors = InstancesOf(cimNamespace, "CIM_Processor");
  if (processors.empty()) return std::string();
  std::vector<std::string> names;
  std::uint64_t cores = 0;
  std::uint64_t threads = 0;
  for (const PCIMInstance& processor : processors) {
    const std::string name = Text(processor, "Name");
    names.push_back(name.empty() ? Text(processor, "DeviceID") : name);
    cores += Number(processor, "NumberOfCores");
    threads += Number(processor, "NumberOfLogicalProcessors");
  }
  std::vector<std::string> counts;
  // A sum of zero means that no processor told its count, so that part is left out instead of
  // shown as "0 cores".
  if (cores != 0) counts.push_back(std::to_string(cores) + (cores == 1 ? " core" : " cores"));
  if (threads != 0) counts.push_back(std::to_string(threads) + (threads == 1 ? " thread" : " threads"));
  std::string text = CountedTexts(names);
  if (counts.empty()) return text;
  // Of several processors the counts are the machine's, as the storage's total is.
  const bool several = processors.size() > 1;
  // The semicolon sets the machine's totals apart from the list of names, which already uses
  // commas; with a single processor the counts simply continue its entry.
  text += several ? "; " : ", ";
  for (std::size_t i = 0; i < counts.size(); ++i) text += (i == 0 ? "" : ", ") + counts[i];
  return several ? text + " in all" : text;
}

// The modules the firmware tells of: their capacity, how many are installed, in how many slots.
struct TInstalledMemory {
  std::uint64_t bytes = 0;
  std::size_t modules = 0;
  // Empty slots included, so it is never less than modules.
  std::size_t slots = 0;
};

TInstalledMemory InstalledMemory(const PCIMNamespace& cimNamespace) {
  TInstalledMemory installed;
  for (const PCIMInstance& slot : InstancesOf(cimNamespace, "CIM_PhysicalMemory")) {
    // The slot is counted before its capacity is looked at, so an empty one still shows in the
    // total. Capacities of 16 GiB, 64 GiB and 0 give 80 GiB, 2 modules and 3 slots.
    ++installed.slots;
    const std::uint64_t capacity = Number(slot, "Capacity");
    if (capacity == 0) continue;
    installed.bytes += capacity;
    ++installed.modules;
  }
  return installed;
}

// The kernel's total, the first that is known.
std::uint64_t KernelMemoryBytes(const PCIMNamespace& cimNamespace) {
  for (const PCIMInstance& memory : InstancesOf(cimNamespace, "CIM_Memory")) {
    const std::uint64_t total = Number(memory, "TotalBytes");
    if (total != 0) return total;
  }
  return 0;
}

// The modules installed when the firmware tells them, else the kernel's total.
std::string Memory(const PCIMNamespace& cimNamespace) {
  const TInstalledMemory installed = InstalledMemory(cimNamespace);
  // A firmware that lists slots but no capacity for any of them counts as telling nothing, and the
  // kernel's total is used instead of "0 of 3 slots".
  if (installed.modules != 0) {
    return NValueUnits::FormatBytes(installed.bytes) + " in " + std::to_string(installed.modules) + " of " +
           std::to_string(installed.slots) + (installed.slots == 1 ? " slot" : " slots");
  }
  const std::uint64_t total = KernelMemoryBytes(cimNamespace);
  return total != 0 ? NValueUnits::FormatBytes(total) : std::string();
}

// What a disk is, as far as its device name and flags tell.
std::string DiskKind(const PCIMInstance& disk) {
  const std::string device = Text(disk, "DeviceID");
  // The device name is tested before the flags, so an NVMe or virtual disk is named as such
  // whatever its Rotational flag says. The prefix must stand at the start: rfind with position 0
  // looks nowhere else.
  if (device.rfind("nvme", 0) == 0) return "NVMe";
  if (device.rfind("vd", 0) == 0 || device.rfind("xvd", 0) == 0) return "virtual";
  if (device.rfind("mmcblk", 0) == 0) return "MMC";
  // Flags are compared as text, so a missing one is the empty string and matches neither "true"
  // nor "false". Removable comes before Rotational, and a disk with neither flag set to a known
  // text ends as plain "disk".
  if (Text(disk, "Removable") == "true") return "removable";
  if (Text(disk, "Rotational") == "true") return "HDD";
  if (Text(disk, "Rotational") == "false") return "SSD";
  return "disk";
}

// The disks, counted by size and kind; RAID arrays, volumes and partitions are no disks, and a
// multipath LUN is one disk.
std::string Storage(const PCIMNamespace& cimNamespace) {
  std::vector<std::string> disks;
  std::uint64_t total = 0;
  for (const PCIMInstance& disk : NCountedDisks::CountedDisks(cimNamespace)) {
    const std::uint64_t size = Number(disk, "Size");
    // The total adds the raw byte counts, not the formatted sizes, so rounding in the texts does
    // not build up in it. The texts themselves are what gets counted: two disks fall together when
    // size and kind read the same.
    total += size;
    disks.push_back(NValueUnits::FormatDecimalBytes(size) + " " + DiskKind(disk));
  }
  if (disks.empty()) return std::string();
  std::string text = CountedTexts(disks);
  if (disks.size() > 1) text += "; " + NValueUnits::FormatDecimalBytes(total) + " in all";
  return text;
}

// "md0: raid1 active, 2 members, resync 50 %", "md1: raid5 degraded, 1 of 4 members missing".
std::vector<std::string> RaidArrays(const PCIMNamespace& cimNamespace) {
  std::vector<std::string> lines;
  for (const PCIMInstance& array : InstancesOf(cimNamespace, "CIM_RAIDDevice")) {
    std::vector<std::string> parts;
    std::string kind = Text(array, "Level");
    const std::string state = Text(array, "State");
    if (!state.empty()) kind += (kind.empty() ? "" : " ") + state;
    // The kind may be empty when neither level nor state is known; it is pushed all the same and
    // skipped when the line is joined.
    parts.push_back(kind);
    const std::uint64_t members = Number(array, "RaidDisks");
    const std::uint64_t missing = Number(array, "DegradedDisks");
    // Missing members take the place of the plain member count. The noun follows the array's size
    // when that is known: 1 missing of 4 gives "1 of 4 members missing", while 1 missing of an
    // unknown number gives "1 member missing".
    if (missing != 0) {
      parts.push_back(std::to_string(missing) + (members != 0 ? " of " + std::to_string(members) : std::string()) +
                      (members == 1 || (members == 0 && missing == 1) ? " member missing" : " members missing"));
    } else if (members != 0) {
      parts.push_back(std::to_string(members) + (members == 1 ? " member" : " members"));
    }
    const std::string sync = Text(array, "SyncAction");
    // An idle array has nothing under way, so neither the action nor its progress is shown.
    if (!sync.empty() && sync != "idle") {
      // In the style of every other percent of the report; a progress of no number is left out.
      const std::optional<std::string> progress =
          array->HasProperty("SyncProgress", TCIMContext())
              ? NValueUnits::FormatInUnit(array->GetPropertyValue("SyncProgress", TCIMContext()),
                                          NValueUnits::TUnit::Percent, false)
              : std::nullopt;
      parts.push_back(sync + (progress ? " " + *progress : std::string()));
    }
    std::string line = Text(array, "DeviceID") + ":";
    // A space follows the colon before the first part that is not empty, and commas come after
    // that. Changing the separator only once a part is written keeps a skipped kind from leaving a
    // stray comma: "md0: 2 members".
    std::string separator = " ";
    for (const std::string& part : parts) {
      if (part.empty()) continue;
      line += separator + part;
      separator = ", ";
    }
    lines.push_back(line);
  }
  return lines;
}

// An IPv6 address in fe80::/10 reaches no further than its own link: no one reaches the machine
// by it, and every interface has one.
bool IsLinkLocal(const std::string& address) {
  if (address.size() < 4 || std::tolower(static_cast<unsigned char>(address[0])) != 'f' ||
      std::tolower(static_cast<unsigned char>(address[1])) != 'e') {
    return false;
  }
  // A /10 prefix fixes the first ten bits, so after "fe" the third hex digit has the form 10xx,
  // which is 8, 9, a or b. Thus febf:: is still link-local and fec0:: is not.
  const char third = static_cast<char>(std::tolower(static_cast<unsigned char>(address[2])));
  return third == '8' || third == '9' || third == 'a' || third == 'b';
}

// "eno1 10.0.0.5/24, 2001:db8::5/64" for each interface that is up and has an address; the
// loopback is no address of the machine, and a link-local one is left to the ports' table.
std::vector<std::string> Addresses(const PCIMNamespace& cimNamespace) {
  std::vector<std::string> lines;
  for (const PCIMInstance& port : InstancesOf(cimNamespace, "CIM_NetworkPort")) {
    // Anything but exactly "up" is passed over, a port without a LinkState included.
    if (Text(port, "LinkState") != "up") continue;
    std::vector<std::string> addresses = Texts(port, "IPv4Addresses");
    for (const std::string& address : Texts(port, "IPv6Addresses")) {
      if (!IsLinkLocal(address)) addresses.push_back(address);
    }
    // Tested after the link-local addresses are left out, so an interface that has nothing else
    // gives no line rather than its bare name.
    if (addresses.empty()) continue;
    std::string line = Text(port, "DeviceID");
    for (std::size_t i = 0; i < addresses.size(); ++i) line += (i == 0 ? " " : ", ") + addresses[i];
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// The order of the Add calls is the order of the table. Computer and operating system are taken
// from the first instance of their class, while processors, memory, storage, RAID and addresses
// each go through all of theirs. The list of computers is read once and used again at the end for
// the virtualisation and container rows.
std::vector<TRow> Rows(const PCIMNamespace& cimNamespace) {
  std::vector<TRow> rows;
  const std::vector<PCIMInstance> computers = InstancesOf(cimNamespace, "CIM_ComputerSystem");
  const std::vector<PCIMInstance> systems = InstancesOf(cimNamespace, "CIM_OperatingSystem");
  if (!computers.empty()) {
    const PCIMInstance& computer = computers.front();
    Add(rows, "Computer", {Text(computer, "Name")});
    Add(rows, "Manufacturer", {Text(computer, "Manufacturer")});
    Add(rows, "Model", {Text(computer, "Model")});
    Add(rows, "Serial number", {Text(computer, "SerialNumber")});
  }
  if (!systems.empty()) {
    const PCIMInstance& system = systems.front();
    Add(rows, "Operating system", {Text(system, "Name")});
    Add(rows, "Kernel", {Text(system, "KernelRelease")});
    const std::uint64_t uptime = Number(system, "UptimeSeconds");
    // Presence is asked apart from the number because Number gives 0 for a missing property too;
    // an uptime of zero seconds is still shown.
    if (system->HasProperty("UptimeSeconds", TCIMContext())) Add(rows, "Uptime", {NValueUnits::FormatDuration(uptime)});
  }
  Add(rows, "Processors", {Processors(cimNamespace)});
  Add(rows, "Memory", {Memory(cimNamespace)});
  Add(rows, "Storage", {Storage(cimNamespace)});
  // RAID and addresses hand over a list with a line per array or interface, where the rows above
  // wrap a single text that may be empty.
  Add(rows, "RAID", RaidArrays(cimNamespace));
  Add(rows, "Addresses", Addresses(cimNamespace));
  if (!computers.empty()) {
    Add(rows, "Virtualisation", {Text(computers.front(), "Hypervisor")});
    Add(rows, "Container", {Text(computers.front(), "ContainerEngine")});
  }
  return rows;
}

// Must choose between firmware and kernel as Memory does, so that both tell of the same amount.
// Testing the bytes here matches testing the modules there, since a module is counted only with a
// capacity other than zero.
std::uint64_t MemoryBytes(const PCIMNamespace& cimNamespace) {
  const std::uint64_t installed = InstalledMemory(cimNamespace).bytes;
  return installed != 0 ? installed : KernelMemoryBytes(cimNamespace);
}

}  // namespace NMachineGlance
