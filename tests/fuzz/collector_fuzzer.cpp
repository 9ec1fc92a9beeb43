// Fuzz target: the collector over a tree that the input builds from the files the collectors
// read, each a random or damaged text, an extreme number, a symbolic link loop, a FIFO, a
// folder or missing. Collecting never hangs, crashes or reads out of bounds, and what it
// collects can be saved as a namespace file and read back.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "namespace_model/namespace_file.h"
#include "collector/inventory.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

namespace fs = std::filesystem;

// The files of a tree that the collectors read, under the tree's root.
const char* const kTreeFiles[] = {
    "proc/cpuinfo", "proc/meminfo", "proc/uptime", "proc/stat", "proc/loadavg", "proc/swaps",
    "proc/self/mountinfo", "proc/net/if_inet6", "proc/1/cgroup", "proc/sys/kernel/ostype",
    "proc/sys/kernel/osrelease", "proc/sys/kernel/version", "proc/sys/kernel/hostname", "proc/sys/kernel/arch",
    "etc/os-release", "fixture/now", "fixture/statvfs", "fixture/ipv4",
    "sys/class/dmi/id/sys_vendor", "sys/class/dmi/id/product_name", "sys/class/dmi/id/product_serial",
    "sys/class/dmi/id/chassis_type", "sys/class/dmi/id/board_name", "sys/firmware/dmi/entries/17-0/raw",
    "sys/devices/system/cpu/cpu0/online", "sys/devices/system/cpu/cpu0/topology/physical_package_id",
    "sys/devices/system/cpu/cpu0/topology/core_id", "sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq",
    "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_min_freq",
    "sys/devices/system/cpu/cpu0/cache/index0/level", "sys/devices/system/cpu/cpu0/cache/index0/size",
    "sys/block/sda/dev", "sys/block/sda/size", "sys/block/sda/device/vendor", "sys/block/sda/queue/rotational",
    "sys/block/sda/sda1/partition", "sys/block/sda/sda1/dev", "sys/block/sda/sda1/size", "sys/block/sda/sda1/start",
    "sys/block/md0/dev", "sys/block/md0/size", "sys/block/md0/md/level", "sys/block/md0/md/sync_action",
    "sys/block/md0/md/sync_completed", "sys/block/md0/slaves/sda1", "sys/block/dm-0/dev", "sys/block/dm-0/dm/name",
    "sys/block/dm-0/dm/uuid", "sys/block/dm-0/slaves/md0", "sys/class/net/eth0/address", "sys/class/net/eth0/speed",
    "sys/class/net/eth0/ifindex", "sys/class/net/eth0/iflink", "sys/class/net/eth0/uevent",
    "sys/class/net/eth0/bonding/slaves", "sys/class/net/eth0/bonding_slave/perm_hwaddr", "sys/class/net/eth0/master",
    "sys/class/net/eth0/type", "sys/class/net/eth0.5/iflink", "sys/class/net/eth0.5/uevent",
    "sys/bus/pci/devices/0000:00:01.0/vendor", "sys/bus/pci/devices/0000:00:01.0/device",
    "sys/bus/pci/devices/0000:00:01.0/class", "sys/bus/pci/devices/0000:00:01.0/revision",
    "sys/bus/pci/devices/0000:00:01.0/subsystem_vendor", "sys/bus/pci/devices/0000:00:01.0/subsystem_device",
    "sys/bus/pci/devices/0000:00:01.0/driver", "usr/share/misc/pci.ids", "usr/share/misc/usb.ids",
    "sys/bus/usb/devices/1-1/idVendor", "sys/bus/usb/devices/1-1/idProduct", "sys/bus/usb/devices/1-1/speed",
    "sys/class/hwmon/hwmon0/name", "sys/class/hwmon/hwmon0/temp1_input", "sys/class/hwmon/hwmon0/device",
    "sys/class/power_supply/BAT0/type", "sys/class/power_supply/BAT0/capacity",
    "sys/class/power_supply/BAT0/energy_full", "sys/class/power_supply/BAT0/energy_full_design",
    "sys/class/drm/card0/device", "sys/class/drm/card0-HDMI-A-1/status", "run/systemd/container", ".dockerenv",
    "sys/hypervisor/type",
};

// Numbers at the edges of what the parsers take.
const char* const kEdgeNumbers[] = {
    "18446744073709551615", "18446744073709551616", "-9223372036854775808", "9223372036854775807",
    "9223372036854775808.0", "inf", "-inf", "nan", "1e308", "1e999", "0", "-1", "0x10000", " 42 \n",
    "4294967296:4294967296", "0:0", "253402300800", "-62135596801",
};

// Ends the process with abort, which a fuzzer records as a crash and keeps the input for. It never
// returns, so callers need no path after it.
[[noreturn]] void Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "collector fault: %s: %s\n", what, detail);
  std::abort();
}

// Reads the input as a list of steps, each choosing a file and what to put there, until the bytes
// run out. A step always takes at least one byte, because the file choice spans more than one
// value, so the loop ends. A later step on the same path replaces the earlier one.
void Build(TFuzzInput& input, const fs::path& root) {
  constexpr std::int32_t kFiles = static_cast<std::int32_t>(sizeof kTreeFiles / sizeof kTreeFiles[0]);
  constexpr std::int32_t kNumbers = static_cast<std::int32_t>(sizeof kEdgeNumbers / sizeof kEdgeNumbers[0]);
  while (!input.Empty()) {
    const fs::path path = root / kTreeFiles[input.Number(0, kFiles - 1)];
    // The overloads that take an error code don't throw. This matters because Build runs outside
    // the caller's try block; a step that fails merely leaves a different tree.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // Clears what an earlier step left. Otherwise symlink and mkfifo would fail on the existing
    // name, and opening a leftover FIFO for writing would block with no reader. A link is removed
    // itself, not what it points to.
    fs::remove_all(path, ignored);
    // One byte modulo 7 chooses: 13 gives 6, so the file stays missing. If the input ended with
    // the file choice, this gives 0 and the text is empty, so an empty file is made.
    switch (input.Number(0, 6)) {
      // The length takes two bytes, high byte first, modulo 513: 0x01 0x00 asks for 256 bytes,
      // fewer if the input ends sooner. The temporary stream closes at the end of the statement,
      // so the text is on disk before the next step.
      case 0: std::ofstream(path, std::ios::binary) << input.RawText(512); break;
      case 1: std::ofstream(path, std::ios::binary) << kEdgeNumbers[input.Number(0, kNumbers - 1)]; break;
      // The target is relative to the link's own folder, so the name resolves to itself and
      // opening it fails with too many links.
      case 2: (void)symlink(path.filename().c_str(), path.c_str()); break;  // a link to itself
      // For proc/cpuinfo this leads to the tree's root, so a walk that follows links would come
      // round again.
      case 3: (void)symlink("..", path.c_str()); break;  // a link back up the tree
      // Nothing ever writes to it, so a plain blocking open for reading would wait forever.
      case 4: (void)mkfifo(path.c_str(), 0600); break;
      case 5: fs::create_directories(path, ignored); break;
      default: break;  // missing
    }
  }
}

}  // namespace

// Each run has a folder of its own, so no state passes from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  std::string pattern = (fs::temp_directory_path() / "collector-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so the string must be writable, and it holds
  // the real path only after this call.
  if (mkdtemp(pattern.data()) == nullptr) Fail("temporary folder", "mkdtemp failed");
  const fs::path root = pattern;
  Build(input, root);
  try {
    // However damaged the tree, an exception counts as a failure here, not as a refusal of the
    // input.
    const auto collected = NInventory::CollectInventory(NInventory::FixtureRoots(root.string()));
    const std::string written = NCimreport::FormatNamespaceText(*collected);
    // A null result and a parse error both end in Fail, the second through the handler below.
    if (!NCimreport::ParseNamespaceText(written, "collected.json")) Fail("saved namespace", "not read back");
  } catch (const std::exception& failure) {
    Fail("collecting or saving threw", failure.what());
  }
  std::error_code ignored;
  // Links are removed without being followed, so those to ".." don't widen the removal. Fail
  // aborts before this point, so a failing run leaves its tree on disk.
  fs::remove_all(root, ignored);
  return 0;
}
