// The collection of the fixture tree under tests/fixtures/sysroot, compared whole, and the
// collection of a tree that holds nothing.
#include <ctime>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "collector/cim_datetime.h"
#include "collector/inventory.h"
#include "support/golden_file.h"
#include "tests/collector/namespace_dump.h"

namespace {

const std::string kSourceDir = CIMREPORT_SOURCE_DIR;

struct TFixtureTree {
  const char* name;
  const char* tree;    // under tests/fixtures
  const char* golden;  // under tests/golden
};

// A workstation; a server with md RAID 1 under LVM, a bond with a VLAN, a bridge, two graphics
// adapters, NFS and a second mount of one device; a laptop with a battery and adapters; an
// arm64 virtual machine with damaged numbers.
const TFixtureTree kFixtureTrees[] = {
    {"Workstation", "sysroot", "inventory_fixture_namespace.txt"},
    {"Server", "server", "inventory_server_namespace.txt"},
    {"Laptop", "laptop", "inventory_laptop_namespace.txt"},
    {"Arm64VirtualMachine", "arm64", "inventory_arm64_namespace.txt"},
};

void PrintTo(const TFixtureTree& tree, std::ostream* stream) { *stream << tree.name; }

class FixtureTreeTest : public testing::TestWithParam<TFixtureTree> {};

TEST_P(FixtureTreeTest, CollectsEveryClassWithItsExactValues) {
  const auto roots = NInventory::FixtureRoots(kSourceDir + "/tests/fixtures/" + GetParam().tree);
  const std::string actual = NInventoryTest::DumpNamespace(NInventory::CollectInventory(roots));
  const std::string expected = GoldenText(GetParam().golden, actual);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Trees, FixtureTreeTest, testing::ValuesIn(kFixtureTrees),
                         [](const testing::TestParamInfo<TFixtureTree>& param) { return std::string(param.param.name); });

TEST(FixtureInventoryTest, CollectingTwiceGivesTheSameNamespace) {
  const auto roots = NInventory::FixtureRoots(kSourceDir + "/tests/fixtures/sysroot");
  EXPECT_EQ(NInventoryTest::DumpNamespace(NInventory::CollectInventory(roots)),
            NInventoryTest::DumpNamespace(NInventory::CollectInventory(roots)));
}

TEST(FixtureInventoryTest, PartitionsAndFileSystemsAreReachedThroughTheirAssociations) {
  const auto roots = NInventory::FixtureRoots(kSourceDir + "/tests/fixtures/sysroot");
  const auto nameSpace = NInventory::CollectInventory(roots);
  const auto partitions = nameSpace->GetAssociators("CIM_DiskDrive.DeviceID=\"nvme0n1\"", "CIM_MediaPartition",
                                                    "CIM_DiskPartition", {});
  ASSERT_EQ(partitions.size(), 2u);
  EXPECT_EQ(partitions[0]->GetObjectPath({}), "CIM_DiskPartition.DeviceID=\"nvme0n1p1\"");
  EXPECT_EQ(partitions[1]->GetObjectPath({}), "CIM_DiskPartition.DeviceID=\"nvme0n1p2\"");
  const auto fileSystems = nameSpace->GetAssociators("CIM_DiskPartition.DeviceID=\"sda1\"", "CIM_ResidesOnExtent",
                                                     "CIM_FileSystem", {});
  ASSERT_EQ(fileSystems.size(), 1u);
  EXPECT_EQ(fileSystems[0]->GetPropertyValue("MountPoint", {}).GetText(), "/srv/data store");
}

// The report labels a class and its properties by their display names; a declaration without
// one shows its raw name ("UptimeSeconds") in the report.
TEST(FixtureInventoryTest, EveryClassAndPropertyHasADisplayName) {
  const auto roots = NInventory::FixtureRoots(kSourceDir + "/tests/fixtures/sysroot");
  const auto nameSpace = NInventory::CollectInventory(roots);
  for (const std::string& className : nameSpace->GetClassNames({})) {
    const auto cimClass = nameSpace->GetClass(className, {});
    EXPECT_NE(cimClass->GetQualifier("DisplayName", {}).ToString(), "") << className;
    for (const auto& declaration : cimClass->GetPropertyDecls({})) {
      EXPECT_NE(declaration->GetQualifier("DisplayName", {}).ToString(), "")
          << className << "." << declaration->GetPropertyName({});
    }
  }
}

// A machine that exposes nothing still is one machine, collected now, and nothing else is
// invented.
TEST(FixtureInventoryTest, AnEmptyTreeGivesOnlyTheComputerSystemCollectedNow) {
  const auto roots = NInventory::FixtureRoots(kSourceDir + "/tests/fixtures/no-such-tree");
  const auto before = std::time(nullptr);
  const std::string dump = NInventoryTest::DumpNamespace(NInventory::CollectInventory(roots));
  const auto after = std::time(nullptr);
  const auto expected = [&](std::time_t now) {
    return "class CIM_ComputerSystem\n"
           "  CIM_ComputerSystem.Name=\"localhost\"\n"
           "    Name (string) = localhost\n"
           "class CIM_DataCollection\n"
           "  CIM_DataCollection.@1\n"
           "    DateTimeOfCollection (datetime) = " + NInventory::FormatCimDateTime(now).value_or("") + "\n";
  };
  EXPECT_TRUE(dump == expected(before) || dump == expected(after)) << dump;
}

TEST(FixtureInventoryTest, FixtureRootsAreNotTheRunningMachine) {
  EXPECT_TRUE(NInventory::TInventoryRoots().IsRunningMachine());
  EXPECT_FALSE(NInventory::FixtureRoots("/").IsRunningMachine());
  NInventory::TInventoryRoots otherProc;
  otherProc.procRoot = "/tmp/proc";
  EXPECT_FALSE(otherProc.IsRunningMachine());
}

}  // namespace
