// The collection of the machine the tests run on, checked against what its /sys shows.
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "platform/inventory/inventory.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t OnlineProcessorsInSysfs() {
  std::uint64_t online = 0;
  const auto isProcessor = [](const std::string& name) {
    // The digits after the prefix keep out neighbours such as "cpufreq" and "cpuidle", and the
    // size test keeps out a bare "cpu", for which all_of would hold.
    return name.size() > 3 && name.compare(0, 3, "cpu") == 0 &&
           std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  };
  std::error_code error;
  // If the directory cannot be read, the error code leaves the loop empty and the count 0.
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
  // Without this, an unreadable /sys and an empty inventory would agree on 0 and the test would
  // pass having compared nothing.
  ASSERT_GT(expected, 0u);
  EXPECT_EQ(logical, expected);
}

TEST(RunningMachineTest, ListsEveryBlockDeviceAsADiskDrive) {
  const auto nameSpace = NInventory::CollectInventory();
  std::error_code error;
  std::size_t devices = 0;
  for (const auto& entry : fs::directory_iterator("/sys/block", error)) {
    const std::string path = "CIM_DiskDrive.DeviceID=\"" + entry.path().filename().string() + "\"";
    EXPECT_TRUE(nameSpace->GetInstance(path, {})) << path;
    ++devices;
  }
  // The loop shows that no device is missing from the inventory; equal counts then show that the
  // inventory lists no drive beyond them.
  EXPECT_EQ(nameSpace->GetInstances("CIM_DiskDrive", {}).size(), devices);
}

TEST(RunningMachineTest, DescribesTheComputerAndItsOperatingSystem) {
  const auto nameSpace = NInventory::CollectInventory();
  EXPECT_EQ(nameSpace->GetInstances("CIM_ComputerSystem", {}).size(), 1u);
  // This one must be an ASSERT, because the next statement takes the first element and needs it to
  // exist.
  ASSERT_EQ(nameSpace->GetInstances("CIM_OperatingSystem", {}).size(), 1u);
  EXPECT_EQ(nameSpace->GetInstances("CIM_OperatingSystem", {})[0]->GetPropertyValue("KernelName", {}).GetText(),
            "Linux");
}

}  // namespace
