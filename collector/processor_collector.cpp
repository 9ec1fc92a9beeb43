// Processors, one instance per socket: /proc/cpuinfo for the model and flags, and
// /sys/devices/system/cpu for which processors are online, the topology, clocks and caches.
#include <cmath>
#include <map>
#include <set>

#include "collector/arm_cpu_names.h"
#include "collector/class_schema.h"
#include "collector/collectors.h"
#include "collector/cpu_info.h"
#include "collector/device_text.h"
#include "collector/property_values.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// One online processor. info points into the blocks held by the shared sources, so it must not
// outlive them, and is null when cpuinfo gave no block. Equal coreKeys within a socket mean
// threads of one core.
struct TLogicalProcessor {
  std::uint64_t number = 0;
  std::string folder;  // empty when sysfs does not describe it
  const TCpuInfoBlock* info = nullptr;
  std::string coreKey;
};

// Never empty once made: CollectProcessors creates a socket only to push a processor into it.
// SocketValues relies on this when it takes the front one.
struct TSocket {
  std::vector<TLogicalProcessor> processors;
};

// The keys are in order of preference, and one with an empty value is passed over like a missing
// one. A null block gives nothing, so callers needn't check. The text is raw, not sanitised.
std::optional<std::string> Field(const TCpuInfoBlock* info, std::initializer_list<const char*> keys) {
  if (info == nullptr) return std::nullopt;
  for (const char* key : keys) {
    const auto found = info->find(key);
    if (found != info->end() && !found->second.empty()) return found->second;
  }
  return std::nullopt;
}

// Rounds to nearest with halves going up: 2399999 kHz gives 2400 and 1234499 gives 1234. Looking
// at the remainder avoids adding 500 first, which could overflow.
std::optional<std::uint64_t> MegahertzFromKilohertz(const std::optional<std::uint64_t>& kilohertz) {
  if (!kilohertz) return std::nullopt;
  return *kilohertz / 1000 + (*kilohertz % 1000 >= 500 ? 1 : 0);
}

// Cache sizes by level, each cache counted once however many processors share it.
std::map<std::uint64_t, std::uint64_t> CacheSizes(const std::vector<TLogicalProcessor>& processors) {
  std::map<std::uint64_t, std::uint64_t> sizes;
  std::set<std::string> seen;
  for (const TLogicalProcessor& processor : processors) {
    if (processor.folder.empty()) continue;
    const std::string caches = JoinPath(processor.folder, "cache");
    for (const std::string& index : ListFolder(caches)) {
      if (!NumberAfterPrefix(index, "index")) continue;
      const std::string folder = JoinPath(caches, index);
      const auto level = ReadUnsigned(JoinPath(folder, "level"));
      const auto sizeText = ReadRawLine(JoinPath(folder, "size"));
      const auto size = sizeText ? ParseCacheSize(*sizeText) : std::nullopt;
      if (!level || !size) continue;
      // Two threads that share a level 2 cache both yield "2/Unified/0-1", which counts once. The
      // type keeps level 1 data and instruction caches apart, as they share the same list. Without
      // a list the processor's own folder stands in, so the cache counts for each processor.
      const std::string identity = std::to_string(*level) + "/" + ReadRawLine(JoinPath(folder, "type")).value_or("") +
                                   "/" + ReadRawLine(JoinPath(folder, "shared_cpu_list")).value_or(processor.folder);
      // Adds up the distinct caches of a level over the socket: four cores with their own level 2
      // cache give four times its size.
      if (seen.insert(identity).second) sizes[*level] += *size;
    }
  }
  return sizes;
}

// x86 calls the line "flags" and ARM "Features". The order of the words is kept.
std::vector<std::string> Flags(const TCpuInfoBlock* info) {
  std::vector<std::string> flags;
  for (const std::string& word : SplitWords(Field(info, {"flags", "Features"}).value_or(""))) {
    flags.push_back(SanitizeDeviceText(word));
  }
  return flags;
}

// The first processor speaks for the socket in names, numbers and current clock. Cores, caches and
// clock limits are gathered over all its processors.
TPropertyValues SocketValues(std::uint64_t package, const TSocket& socket) {
  const TLogicalProcessor& first = socket.processors.front();
  const TCpuInfoBlock* info = first.info;
  const auto text = [&](std::initializer_list<const char*> keys) -> std::optional<std::string> {
    const auto field = Field(info, keys);
    if (!field) return std::nullopt;
    return SanitizeDeviceText(*field);
  };
  const auto number = [&](const char* key) -> std::optional<std::uint64_t> {
    const auto field = Field(info, {key});
    return field ? ParseUnsigned(*field) : std::nullopt;
  };

  // Counts distinct keys: four processors with the keys "0/0", "0/0", "0/1" and "0/1" make two
  // cores.
  std::set<std::string> cores;
  for (const TLogicalProcessor& processor : socket.processors) cores.insert(processor.coreKey);

  // Big and little cores differ: the package runs from its lowest minimum to its highest maximum.
  std::optional<std::uint64_t> current, maximum, minimum;
  if (!first.folder.empty()) {
    current = MegahertzFromKilohertz(ReadUnsigned(JoinPath(first.folder, "cpufreq/scaling_cur_freq")));
  }
  for (const TLogicalProcessor& processor : socket.processors) {
    if (processor.folder.empty()) continue;
    const std::string frequency = JoinPath(processor.folder, "cpufreq");
    // The hardware limit comes first; the policy limit, which can be set narrower, is read only
    // when the former is missing.
    const auto limit = [&](const char* hardware, const char* policy) {
      auto kilohertz = ReadUnsigned(JoinPath(frequency, hardware));
      if (!kilohertz) kilohertz = ReadUnsigned(JoinPath(frequency, policy));
      return MegahertzFromKilohertz(kilohertz);
    };
    const auto highest = limit("cpuinfo_max_freq", "scaling_max_freq");
    const auto lowest = limit("cpuinfo_min_freq", "scaling_min_freq");
    // Cores with maxima of 1800 and 2400 MHz give 2400. A processor without a reading leaves the
    // result as it is.
    if (highest && (!maximum || *highest > *maximum)) maximum = highest;
    if (lowest && (!minimum || *lowest < *minimum)) minimum = lowest;
  }
  // Only without a cpufreq reading does the clock come from cpuinfo, which gives it in MHz with a
  // fraction.
  if (!current) {
    const auto field = Field(info, {"cpu MHz"});
    const auto megahertz = field ? ParseReal(*field) : std::nullopt;
    // Beyond 2^53 MHz a clock is no clock; the bound also keeps the rounding defined.
    if (megahertz && *megahertz >= 0 && *megahertz < 9007199254740992.0) {
      // 2399.998 becomes 2400.
      current = static_cast<std::uint64_t>(std::llround(*megahertz));
    }
  }
  const auto caches = CacheSizes(socket.processors);
  // A level that no cache reported gives nothing, so its property is left out instead of reading
  // 0.
  const auto cache = [&](std::uint64_t level) -> std::optional<std::uint64_t> {
    const auto found = caches.find(level);
    if (found == caches.end()) return std::nullopt;
    return found->second;
  };

  TPropertyValues values;
  AddText(values, "DeviceID", "CPU" + std::to_string(package));
  // arm64 names its processors only by implementer and part number.
  const auto implementer = Field(info, {"CPU implementer"});
  auto name = text({"model name", "Processor", "cpu model"});
  // Both IDs go in as raw fields, since they are keys for a lookup and not text to show.
  if (!name) name = ArmProcessorName(implementer, Field(info, {"CPU part"}));
  AddText(values, "Name", name);
  auto manufacturer = text({"vendor_id", "vendor"});
  if (!manufacturer && implementer) manufacturer = ArmImplementerName(*implementer);
  AddText(values, "Manufacturer", manufacturer);
  AddUnsigned(values, "Family", number("cpu family"));
  AddUnsigned(values, "Model", number("model"));
  AddUnsigned(values, "Stepping", number("stepping"));
  // This and the next count are at least 1, because a socket holds at least one processor.
  AddUnsigned(values, "NumberOfCores", cores.size());
  AddUnsigned(values, "NumberOfLogicalProcessors", socket.processors.size());
  AddUnsigned(values, "CurrentClockSpeed", current);
  AddUnsigned(values, "MaxClockSpeed", maximum);
  AddUnsigned(values, "MinClockSpeed", minimum);
  AddText(values, "Microcode", text({"microcode"}));
  AddUnsigned(values, "L1CacheSize", cache(1));
  AddUnsigned(values, "L2CacheSize", cache(2));
  AddUnsigned(values, "L3CacheSize", cache(3));
  AddTextArray(values, "Flags", Flags(info));
  return values;
}

}  // namespace

// Matches the cpuinfo blocks to the processors that sysfs lists, groups the online ones by package
// and adds one instance per package. cpuinfo alone serves when that yields no socket.
void CollectProcessors(const TInventoryRoots& roots, TSharedSources& sources, TNamespaceBuilder& builder) {
  const auto& blocks = sources.CpuInfo();
  std::map<std::uint64_t, const TCpuInfoBlock*> infoByNumber;
  for (const TCpuInfoBlock& block : blocks) {
    const auto found = block.find("processor");
    if (found == block.end()) continue;
    // The first block of a number stands. Blocks with no readable processor number are left out
    // here, yet the first of all blocks can still serve through infoOf.
    if (const auto number = ParseUnsigned(found->second)) infoByNumber.emplace(*number, &block);
  }
  // A processor without a block of its own borrows the first one, so that shared facts such as the
  // model are still found. With no blocks at all the result is null, which Field accepts.
  const auto infoOf = [&](std::uint64_t number) -> const TCpuInfoBlock* {
    const auto found = infoByNumber.find(number);
    if (found != infoByNumber.end()) return found->second;
    return blocks.empty() ? nullptr : &blocks.front();
  };

  // Ordered by package number, which also fixes the order of the instances.
  std::map<std::uint64_t, TSocket> sockets;
  const std::string cpus = JoinPath(roots.sysRoot, "devices/system/cpu");
  // The kernel's list of processors taken offline, also of those without an "online" file.
  const auto offlineText = ReadRawLine(JoinPath(cpus, "offline"));
  // A missing or malformed list takes no processor out; the "online" files then decide alone.
  const std::set<std::uint64_t> offline = ParseCpuList(offlineText.value_or("")).value_or(std::set<std::uint64_t>());
  for (const std::string& name : ListFolder(cpus)) {
    const auto number = NumberAfterPrefix(name, "cpu");
    // Leaves out neighbours such as "cpufreq" and "cpuidle", which have no number after the
    // prefix.
    if (!number) continue;
    TLogicalProcessor processor;
    processor.number = *number;
    processor.folder = JoinPath(cpus, name);
    // A processor that cannot be taken offline has no "online" file.
    if (ReadUnsigned(JoinPath(processor.folder, "online")).value_or(1) == 0 || offline.count(*number) != 0) continue;
    processor.info = infoOf(*number);
    const std::string topology = JoinPath(processor.folder, "topology");
    const auto field = [&](const char* key) { return Field(processor.info, {key}); };
    // Read as signed because the kernel gives -1 for an unknown package. cpuinfo is asked only
    // when the file gives no number, so a -1 stands until the socket is chosen below.
    std::optional<std::int64_t> package = ReadSigned(JoinPath(topology, "physical_package_id"));
    if (!package) package = ParseSigned(field("physical id").value_or(""));
    std::optional<std::string> core = ReadRawLine(JoinPath(topology, "core_id"));
    if (!core) core = field("core id");
    // Core numbers may repeat from die to die, so the die comes first: die 1, core 0 gives "1/0",
    // and without a die "/0". With no core number, processor 3 gets "/cpu3" and counts as a core
    // of its own.
    processor.coreKey = ReadRawLine(JoinPath(topology, "die_id")).value_or("") + "/" +
                        core.value_or("cpu" + std::to_string(*number));
    // An unknown or negative package goes to socket 0, so the processor is still counted.
    sockets[package && *package >= 0 ? static_cast<std::uint64_t>(*package) : 0].processors.push_back(processor);
  }
  // Without sysfs, every processor that cpuinfo lists counts as online.
  if (sockets.empty()) {
    for (const auto& [number, info] : infoByNumber) {
      TLogicalProcessor processor;
      processor.number = number;
      // The folder stays empty, which makes SocketValues and CacheSizes skip their sysfs reads: no
      // caches or clock limits, and the current clock from cpuinfo.
      processor.info = info;
      const auto core = Field(info, {"core id"});
      // As above, a processor without a core number is its own core. These keys are compared only
      // with each other, since this loop runs only while sockets is empty.
      processor.coreKey = core ? "/" + *core : "cpu" + std::to_string(number);
      const auto package = ParseUnsigned(Field(info, {"physical id"}).value_or(""));
      sockets[package.value_or(0)].processors.push_back(processor);
    }
  }
  if (sockets.empty()) return;

  DefineSchemaClass(builder, "CIM_Processor");
  for (const auto& [package, socket] : sockets) builder.AddInstance("CIM_Processor", SocketValues(package, socket));
}

}  // namespace NInventory
