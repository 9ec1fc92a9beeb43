// The collection of the machine the tests run on, checked against what its /sys shows.
#include <sys/utsname.h>

#include <filesystem>
#include <sstream>
#include <fstream>
#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "collector/inventory.h"

namespace {

namespace fs = std::filesystem;

// Counts the entries named "cpu" plus digits alone, so cpu0 and cpu12 count while cpufreq and
// cpuidle do not. A directory that cannot be opened ends the loop at once through the error code
// and gives 0, which the caller refuses as an expectation.
std::uint64_t OnlineProcessorsInSysfs() {
  std::uint64_t online = 0;
  const auto isProcessor = [](const std::string& name) {
    // The length test has to stay: all_of is true for an empty range, so a bare "cpu" would pass
    // as a processor without it.
    return name.size() > 3 && name.compare(0, 3, "cpu") == 0 &&
           std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  };
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/sys/devices/system/cpu", error)) {
    if (!isProcessor(entry.path().filename().string())) continue;
    std::ifstream state(entry.path() / "online");
    int flag = 1;  // a processor without the file cannot go offline
    if (state) state >> flag;
    if (flag != 0) ++online;
  }
  return online;
}

TEST(RunningMachineTest, CountsEveryOnlineLogicalProcessor) {
  const auto nameSpace = NInventory::CollectInventory();
  std::uint64_t logical = 0;
  for (const auto& processor : nameSpace->GetInstances("CIM_Processor", {})) {
    logical += processor->GetPropertyValue("NumberOfLogicalProcessors", {}).GetUnsigned();
  }
  const std::uint64_t expected = OnlineProcessorsInSysfs();
  // Stops when /sys could not be listed, since an empty collection would otherwise match with 0
  // equal to 0.
  ASSERT_GT(expected, 0u);
  EXPECT_EQ(logical, expected);
}

// md devices are RAID devices, device mapper devices logical volumes, the rest disk drives.
TEST(RunningMachineTest, AccountsForEveryBlockDeviceOnce) {
  // The collection comes first and /sys/block is read after it, so the set of devices must hold
  // still between the two.
  const auto nameSpace = NInventory::CollectInventory();
  std::error_code error;
  std::size_t devices = 0;
  for (const auto& entry : fs::directory_iterator("/sys/block", error)) {
    const std::string name = entry.path().filename().string();
    const char* className = fs::exists(entry.path() / "md")   ? "CIM_RAIDDevice"
                            : fs::exists(entry.path() / "dm") ? "CIM_LogicalVolume"
                                                              : "CIM_DiskDrive";
    const std::string path = std::string(className) + ".DeviceID=\"" + name + "\"";
    EXPECT_TRUE(nameSpace->GetInstance(path, {})) << path;
    ++devices;
  }
  std::size_t collected = 0;
  for (const char* className : {"CIM_DiskDrive", "CIM_RAIDDevice", "CIM_LogicalVolume"}) {
    collected += nameSpace->GetInstances(className, {}).size();
  }
  // The lookups above prove that no device is missing; equal totals prove that there is none too
  // many, such as an array listed once as RAID device and again as disk drive.
  EXPECT_EQ(collected, devices);
}

// Every mount of a block device is a file system, whatever its source's name; so is every
// network mount, with its source.
TEST(RunningMachineTest, AccountsForEveryMountOfABlockDeviceAndTheNetwork) {
  const auto nameSpace = NInventory::CollectInventory();
  std::ifstream mountinfo("/proc/self/mountinfo");
  std::string line;
  std::size_t mounts = 0;
  while (std::getline(mountinfo, line)) {
    std::istringstream fields(line);
    std::string id, parent, number, root, mountPoint, field;
    fields >> id >> parent >> number >> root >> mountPoint;
    // The number of optional fields varies from line to line and "-" ends them. In "... /srv rw
    // shared:1 - ext4 /dev/sda1" the loop swallows rw, shared:1 and the dash, which leaves type
    // and source to be read next.
    while (fields >> field && field != "-") {
    }
    std::string type, source;
    fields >> type >> source;
    const bool network = type.compare(0, 3, "nfs") == 0 || type == "cifs" || type == "smb3";
    // Major 0 marks a mount without a block device. Network mounts have it too, hence their
    // exemption.
    if (number.compare(0, 2, "0:") == 0 && !network) continue;
    // Mount points with escapes or blanks are left to the parser's own tests.
    if (mountPoint.find('\\') != std::string::npos || source.find('\\') != std::string::npos) continue;
    ++mounts;
    const std::string path = "CIM_FileSystem.MountPoint=\"" + mountPoint + "\",Name=\"" + source + "\"";
    bool found = false;
    for (const auto& fileSystem : nameSpace->GetInstances("CIM_FileSystem", {})) {
      found = found || (fileSystem->GetPropertyValue("MountPoint", {}).GetText() == mountPoint &&
                        fileSystem->GetPropertyValue("Name", {}).GetText() == source);
    }
    EXPECT_TRUE(found) << path;
  }
  // At least, not exactly: the loop passes over mounts with escapes and over major 0 types such as
  // btrfs, which the collection may still hold.
  EXPECT_GE(nameSpace->GetInstances("CIM_FileSystem", {}).size(), mounts);
}

TEST(RunningMachineTest, NamesTheArchitectureAsUnameDoes) {
  struct utsname names {};
  ASSERT_EQ(uname(&names), 0);
  const auto nameSpace = NInventory::CollectInventory();
  const auto systems = nameSpace->GetInstances("CIM_OperatingSystem", {});
  // Has to be an assertion, as the next line indexes the first element.
  ASSERT_EQ(systems.size(), 1u);
  EXPECT_EQ(systems[0]->GetPropertyValue("Architecture", {}).GetText(), names.machine);
}

TEST(RunningMachineTest, DescribesTheComputerAndItsOperatingSystem) {
  const auto nameSpace = NInventory::CollectInventory();
  EXPECT_EQ(nameSpace->GetInstances("CIM_ComputerSystem", {}).size(), 1u);
  ASSERT_EQ(nameSpace->GetInstances("CIM_OperatingSystem", {}).size(), 1u);
  EXPECT_EQ(nameSpace->GetInstances("CIM_OperatingSystem", {})[0]->GetPropertyValue("KernelName", {}).GetText(),
            "Linux");
}

}  // namespace
