// The collector over small trees shaped like what real kernels write where the fixture
// machines take shortcuts: no pinned time, no mountinfo.
#include <ctime>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "collector/cim_datetime.h"
#include "collector/inventory.h"
#include "support/temp_dir.h"
#include "tests/collector/namespace_dump.h"

namespace {

namespace fs = std::filesystem;

void WriteTreeFile(const TTempDir& tree, const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(tree / path).parent_path());
  std::ofstream(tree / path, std::ios::binary) << text;
}

std::string Collect(const TTempDir& tree) {
  return NInventoryTest::DumpNamespace(NInventory::CollectInventory(NInventory::FixtureRoots(tree.path)));
}

// A tree given with --root that pins no time was collected now: its samples carry the time of
// day of the clock, not midnight of 1970.
TEST(RealTreeTest, ATreeWithoutAPinnedTimeIsCollectedNow) {
  TTempDir tree;
  WriteTreeFile(tree, "proc/loadavg", "0.42 0.30 0.25 1/200 4242\n");
  const auto before = std::time(nullptr);
  const std::string dump = Collect(tree);
  const auto after = std::time(nullptr);
  const auto lines = [](std::time_t now) {
    const auto fields = NInventory::SampleTimeFields(now).value_or(std::vector<std::string>());
    std::string sample = "[";
    for (const std::string& field : fields) sample += field + "|";
    return std::make_pair(
        "    DateTimeOfCollection (datetime) = " + NInventory::FormatCimDateTime(now).value_or("") + "\n",
        "    LoadAverage1Minute (string[]) = " + sample + "0.42|||||||]\n");
  };
  const auto holds = [&](std::time_t now) {
    const auto expected = lines(now);
    return dump.find(expected.first) != std::string::npos && dump.find(expected.second) != std::string::npos;
  };
  const bool atBefore = holds(before);
  const bool atAfter = holds(after);
  EXPECT_TRUE(atBefore || atAfter) << dump;
  EXPECT_EQ(dump.find("19700101"), std::string::npos) << dump;
}

// Without /proc/self/mountinfo the mounts of /proc/mounts are the file systems, matched to
// their extents by the device's name; pseudo file systems stay out, and of two mounts on one
// point the last, the one in use, stands.
TEST(RealTreeTest, ProcMountsStandsInForAMissingMountInfo) {
  TTempDir tree;
  WriteTreeFile(tree, "sys/block/sda/dev", "8:0\n");
  WriteTreeFile(tree, "sys/block/sda/size", "1000000\n");
  WriteTreeFile(tree, "sys/block/sda/uevent", "MAJOR=8\nMINOR=0\nDEVNAME=sda\nDEVTYPE=disk\n");
  for (const char* partition : {"sda1", "sda2"}) {
    const std::string folder = std::string("sys/block/sda/") + partition;
    WriteTreeFile(tree, folder + "/dev", partition == std::string("sda1") ? "8:1\n" : "8:2\n");
    WriteTreeFile(tree, folder + "/partition", partition == std::string("sda1") ? "1\n" : "2\n");
    WriteTreeFile(tree, folder + "/size", "400000\n");
  }
  WriteTreeFile(tree, "proc/mounts",
                "sysfs /sys sysfs rw,nosuid 0 0\n"
                "proc /proc proc rw 0 0\n"
                "/dev/sda1 /srv ext4 rw,relatime 0 0\n"
                "/dev/sda2 /srv ext4 rw,relatime 0 0\n"
                "tmpfs /run tmpfs rw 0 0\n"
                "/dev/sda1 /mnt/my\\040data ext4 ro 0 0\n");
  const std::string dump = Collect(tree);
  const std::size_t fileSystems = dump.find("class CIM_FileSystem\n");
  ASSERT_NE(fileSystems, std::string::npos) << dump;
  const std::size_t collection = dump.find("class CIM_DataCollection\n", fileSystems);
  EXPECT_EQ(dump.substr(fileSystems, collection - fileSystems),
            "class CIM_FileSystem\n"
            "  CIM_FileSystem.Name=\"/dev/sda2\",MountPoint=\"/srv\"\n"
            "    Name (string) = /dev/sda2\n"
            "    FileSystemType (string) = ext4\n"
            "    MountPoint (string) = /srv\n"
            "  CIM_FileSystem.Name=\"/dev/sda1\",MountPoint=\"/mnt/my data\"\n"
            "    Name (string) = /dev/sda1\n"
            "    FileSystemType (string) = ext4\n"
            "    MountPoint (string) = /mnt/my data\n"
            "class CIM_ResidesOnExtent\n"
            "  CIM_ResidesOnExtent.Antecedent=\"CIM_DiskPartition.DeviceID=\\\"sda2\\\"\",Dependent=\"CIM_FileSystem.Name=\\\"/dev/sda2\\\",MountPoint=\\\"/srv\\\"\"\n"
            "    Antecedent (ref) = CIM_DiskPartition.DeviceID=\"sda2\"\n"
            "    Dependent (ref) = CIM_FileSystem.Name=\"/dev/sda2\",MountPoint=\"/srv\"\n"
            "  CIM_ResidesOnExtent.Antecedent=\"CIM_DiskPartition.DeviceID=\\\"sda1\\\"\",Dependent=\"CIM_FileSystem.Name=\\\"/dev/sda1\\\",MountPoint=\\\"/mnt/my data\\\"\"\n"
            "    Antecedent (ref) = CIM_DiskPartition.DeviceID=\"sda1\"\n"
            "    Dependent (ref) = CIM_FileSystem.Name=\"/dev/sda1\",MountPoint=\"/mnt/my data\"\n");
}

}  // namespace
