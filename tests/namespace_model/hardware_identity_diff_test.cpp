// Comparisons that know the hardware by what identifies it, not by the kernel's name for it: each
// case's changes as lines, and the whole report of each against its expected text.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/golden_file.h"
#include "tests/namespace_model/fixture_namespace_edits.h"

namespace {

using namespace NFixtureEdits;

// Every string value and string element that the table names gets its new name, "/dev/NAME" too.
TEdit Renamed(const std::map<std::string, std::string>& names) {
  return [names](json& ns) {
    auto rename = [&](json& value) {
      if (!value.is_string()) return;
      const std::string text = value;
      const bool device = text.rfind("/dev/", 0) == 0;
      const auto found = names.find(device ? text.substr(5) : text);
      if (found != names.end()) value = (device ? "/dev/" : "") + found->second;
    };
    for (json& instance : ns["instances"]) {
      for (auto& [name, value] : instance["properties"].items()) {
        if (!value.is_array()) {
          rename(value);
          continue;
        }
        for (json& element : value) rename(element);
      }
    }
  };
}

// The server's two SATA disks found the other way round (one known by its world wide name, the
// other by its serial number).
const TEdit kDisksReordered =
    Renamed({{"sda", "sdb"}, {"sdb", "sda"}, {"sda1", "sdb1"}, {"sda2", "sdb2"}, {"sdb1", "sda1"}, {"sdb2", "sda2"}});
// The workstation's USB disk, known by its model and size, came up as sdb.
const TEdit kStickRenamed = Renamed({{"sda", "sdb"}, {"sda1", "sdb1"}});
const TEdit kPortRenamed = Renamed({{"eth0", "ens3"}});
const TEdit kDimmRemoved = [](json& ns) { RemoveInstance(ns, "CIM_PhysicalMemory", "Tag", "17-2"); };
const TEdit kPortAdded = [](json& ns) {
  json port;
  for (const json& instance : ns["instances"]) {
    if (instance["class"] == "CIM_NetworkPort" && instance["properties"]["DeviceID"] == "eth0") port = instance;
  }
  port["id"] = "added-port";
  port["properties"]["DeviceID"] = "eth1";
  port["properties"]["PermanentAddress"] = "52:54:00:12:34:57";
  port["properties"]["Speed"] = 10000;
  port["properties"]["IPv4Addresses"] = json::array();
  port["properties"]["IPv6Addresses"] = json::array();
  ns["instances"].push_back(port);
};
// A namespace whose declarations carry no display names but as an older version wrote them
// ("Capacity (bytes)"): the comparison names the properties as the report does.
const TEdit kOwnDisplayNames = [](json& ns) {
  for (json& declaration : ns["classes"]) {
    for (json& property : declaration["properties"]) {
      if (property.contains("qualifiers")) property["qualifiers"].erase("DisplayName");
      if (declaration["name"] == "CIM_PhysicalMemory" && property["name"] == "Capacity") {
        property["qualifiers"]["DisplayName"] = "Capacity (bytes)";
      }
    }
  }
};
// The disk known by its world wide name got another serial number (a board swapped under it),
// and a memory module left.
const TEdit kSerialChangedModuleRemoved = [](json& ns) {
  kOwnDisplayNames(ns);
  Properties(ns, "CIM_DiskDrive", "DeviceID", "sda")["SerialNumber"] = "SSD0099";
  RemoveInstance(ns, "CIM_PhysicalMemory", "Tag", "17-2");
};
// A new kernel and a reboot: the root hub's manufacturer names the kernel too.
const TEdit kKernelUpgraded = [](json& ns) {
  json& system = Properties(ns, "CIM_OperatingSystem", "Name", "Fixture Linux 12 (bookworm)");
  system["KernelRelease"] = "6.1.0-28-amd64";
  system["KernelVersion"] = "#1 SMP PREEMPT_DYNAMIC Fixture 6.1.119-1 (2026-12-20)";
  system["LastBootUpTime"] = "20261224080000.000000+000";
  system["UptimeSeconds"] = 600;
  Properties(ns, "CIM_USBDevice", "DeviceID", "usb1")["Manufacturer"] = "Fixture 6.1.0-28 hcd";
};
const TEdit kSensorsWarmer = [](json& ns) {
  Properties(ns, "CIM_NumericSensor", "DeviceID", "hwmon0/temp1")["CurrentReading"] = 61000;
  Properties(ns, "CIM_NumericSensor", "DeviceID", "hwmon1/fan1")["CurrentReading"] = 2400;
};
// The two SATA disks with nothing of their own that tells them apart, then found the other
// way round: nothing says they moved, so each is the disk of its name, and the file system
// mounted from the first is now on a partition of the second.
const TEdit kTwinDisks = [](json& ns) {
  for (const char* disk : {"sda", "sdb"}) {
    json& properties = Properties(ns, "CIM_DiskDrive", "DeviceID", disk);
    properties.erase("WWN");
    properties.erase("SerialNumber");
    properties["Model"] = "TWIN SSD";
    properties["Size"] = 480103981056;
    properties.erase("FirmwareRevision");
  }
};
const TEdit kTwinDisksReordered = [](json& ns) {
  kTwinDisks(ns);
  kDisksReordered(ns);
};

struct TIdentityCase {
  const char* name;
  TMachineFile oldFile;
  TMachineFile newFile;
  std::vector<std::string> changes;
};

void PrintTo(const TIdentityCase& identityCase, std::ostream* stream) { *stream << identityCase.name; }

class HardwareIdentity : public testing::TestWithParam<TIdentityCase> {};

TEST_P(HardwareIdentity, MatchesTheSameHardwareUnderAnotherName) {
  const auto diff = NCimreport::CompareInventories(Side({GetParam().oldFile}), Side({GetParam().newFile}), false);
  EXPECT_EQ(ChangeLines(diff), GetParam().changes);
}

const TMachineFile kServer{"server", kNoEdit};
const TMachineFile kWorkstation{"sysroot", kNoEdit};

INSTANTIATE_TEST_SUITE_P(
    Cases, HardwareIdentity,
    testing::Values(
        TIdentityCase{"DisksReordered",
                      kServer,
                      {"server", kDisksReordered},
                      {"changed CIM_DiskDrive sdb DeviceID: sda -> sdb", "changed CIM_DiskDrive sda DeviceID: sdb -> sda",
                       "changed CIM_DiskPartition sdb1 DeviceID: sda1 -> sdb1",
                       "changed CIM_DiskPartition sdb2 DeviceID: sda2 -> sdb2",
                       "changed CIM_DiskPartition sda1 DeviceID: sdb1 -> sda1",
                       "changed CIM_DiskPartition sda2 DeviceID: sdb2 -> sda2",
                       "changed CIM_FileSystem /dev/sda1, /boot/efi Name: /dev/sdb1 -> /dev/sda1"}},
        TIdentityCase{"DiskKnownByModelAndSizeRenamed",
                      kWorkstation,
                      {"sysroot", kStickRenamed},
                      {"changed CIM_DiskDrive sdb DeviceID: sda -> sdb", "changed CIM_DiskPartition sdb1 DeviceID: sda1 -> sdb1",
                       "changed CIM_FileSystem /dev/sdb1, /srv/data store Name: /dev/sda1 -> /dev/sdb1"}},
        TIdentityCase{"PortKnownByItsAddressRenamed",
                      kWorkstation,
                      {"sysroot", kPortRenamed},
                      {"changed CIM_NetworkPort ens3 DeviceID: eth0 -> ens3"}},
        TIdentityCase{"TwinDisksReorderedAreTheDisksOfTheirNames",
                      {"server", kTwinDisks},
                      {"server", kTwinDisksReordered},
                      {"removed CIM_FileSystem /dev/sdb1, /boot/efi", "added CIM_FileSystem /dev/sda1, /boot/efi"}},
        TIdentityCase{"KernelUpgradeIsNoChangeOfTheRootHub",
                      kWorkstation,
                      {"sysroot", kKernelUpgraded},
                      {"changed CIM_OperatingSystem Fixture Linux 12 (bookworm) KernelRelease: 6.1.0-fixture-amd64 -> "
                       "6.1.0-28-amd64",
                       "changed CIM_OperatingSystem Fixture Linux 12 (bookworm) KernelVersion: #1 SMP PREEMPT_DYNAMIC "
                       "Fixture 6.1.0-1 (2026-11-30) -> #1 SMP PREEMPT_DYNAMIC Fixture 6.1.119-1 (2026-12-20)",
                       "changed CIM_OperatingSystem Fixture Linux 12 (bookworm) LastBootUpTime: "
                       "20261222132020.000000+000 -> 20261224080000.000000+000"}}),
    [](const testing::TestParamInfo<TIdentityCase>& identityCase) { return std::string(identityCase.param.name); });

struct TReportCase {
  const char* name;
  TMachineFile oldFile;
  TMachineFile newFile;
  std::string options;
  std::string golden;
};

void PrintTo(const TReportCase& reportCase, std::ostream* stream) { *stream << reportCase.name; }

class HardwareIdentityReport : public testing::TestWithParam<TReportCase> {};

TEST_P(HardwareIdentityReport, WholeReport) {
  TTempDir directory;
  WriteMachine(directory, "old.json", GetParam().oldFile);
  WriteMachine(directory, "new.json", GetParam().newFile);
  ASSERT_EQ(RunCimreport(directory, "--diff old.json new.json --exit-code -q " + GetParam().options), 1)
      << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "changes.txt");
  EXPECT_EQ(actual, GoldenText(GetParam().golden, actual));
  EXPECT_EQ(ReadFile(directory / "stderr"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardwareIdentityReport,
    testing::Values(
        TReportCase{"DisksReordered", kServer, {"server", kDisksReordered}, "", "diff_disks_reordered.txt"},
        TReportCase{"DeviceRenamed", kWorkstation, {"sysroot", kStickRenamed}, "", "diff_device_renamed.txt"},
        TReportCase{"DimmRemoved", kServer, {"server", kDimmRemoved}, "", "diff_dimm_removed.txt"},
        TReportCase{"PortAdded", kWorkstation, {"sysroot", kPortAdded}, "", "diff_port_added.txt"},
        TReportCase{"KernelUpgraded", kWorkstation, {"sysroot", kKernelUpgraded}, "", "diff_kernel_upgraded.txt"},
        TReportCase{"NamedAsTheReportNamesThem", {"server", kOwnDisplayNames}, {"server", kSerialChangedModuleRemoved}, "",
                    "diff_serial_changed.txt"},
        TReportCase{"SensorReadingsInTheirUnits", kWorkstation, {"sysroot", kSensorsWarmer}, "--all",
                    "diff_sensor_readings.txt"}),
    [](const testing::TestParamInfo<TReportCase>& reportCase) { return std::string(reportCase.param.name); });

}  // namespace
