// The comparison of two inventories: pairs made from the fixture machines' namespaces, each
// change as one line; and the whole report of one pair against its expected text.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_file.h"
#include "collector/inventory.h"
#include "support/golden_file.h"
#include "tests/namespace_model/fixture_namespace_edits.h"
#include "support/temp_dir.h"

namespace {

using NCimreport::TInventoryChange;
using NCimreport::TInventoryDiff;
using NCimreport::TInventorySide;
using nlohmann::json;

using namespace NFixtureEdits;

// The server's second disk replaced: the same port, a larger disk with another serial number, so
// another disk (removed and added, its partitions with it), not the same one changed.
const TEdit kDiskReplaced = [](json& ns) {
  // DeviceID stays "sdb", so the kernel's name alone would pair the old disk with the new one; the
  // case expects a removal and an addition all the same.
  json& disk = Properties(ns, "CIM_DiskDrive", "DeviceID", "sdb");
  disk["SerialNumber"] = "SSD0099";
  disk["Size"] = 960197124096;
};
// The edit finds the module by its Tag, while the expected line names it by its slot, "CPU2 DIMM
// A1".
const TEdit kDimmRemoved = [](json& ns) { RemoveInstance(ns, "CIM_PhysicalMemory", "Tag", "17-2"); };
// Serial number and size stay, so the disk is still the same one and the only line expected is
// FirmwareRevision: FW01 -> FW03.
const TEdit kFirmwareChanged = [](json& ns) {
  Properties(ns, "CIM_DiskDrive", "DeviceID", "sda")["FirmwareRevision"] = "FW03";
};
const TEdit kPciCardAdded = [](json& ns) {
  json card;
  for (const json& instance : ns["instances"]) {
    // The class is tested first because the lookup on a const object needs the key to exist, and
    // not every class need have a DeviceID.
    if (instance["class"] == "CIM_PCIDevice" && instance["properties"]["DeviceID"] == "0000:41:00.0") card = instance;
  }
  // The copy needs an id and an address of its own, or it would stand for the card it was copied
  // from. Everything else stays equal, so only the address tells the two apart.
  card["id"] = "added-card";
  card["properties"]["DeviceID"] = "0000:42:00.0";
  // Appended after the loop, as growing the array inside it could invalidate the loop's iterators.
  ns["instances"].push_back(card);
};
// What a second run of the same machine a day later differs in.
const TEdit kUptimeAndLoad = [](json& ns) {
  // One day more than the fixture's 864000 seconds: 864000 + 86400 = 950400. The collection time
  // below moves by the same day.
  Properties(ns, "CIM_OperatingSystem", "Name", "Fixture GNU/Linux 12 (server)")["UptimeSeconds"] = 950400;
  json& collection = Properties(ns, "CIM_DataCollection", "ElementName", "Load averages");
  collection["DateTimeOfCollection"] = "20261222144000.000000+000";
  // The fourth element holds the one minute average, after the three pieces of the time: "14",
  // ":40", ":00 UTC", "1.25" becomes "14", ":40", ":00 UTC", "2.50". The values are strings, so
  // the new one is too.
  collection["LoadAverage1Minute"][3] = "2.50";
};
// Instances in another order, a processor's flags and a port's addresses too.
const TEdit kReordered = [](json& ns) {
  // Only the order changes, no value. The case that uses this compares volatile values as well and
  // still expects no line.
  json& instances = ns["instances"];
  std::reverse(instances.begin(), instances.end());
  for (json& instance : instances) {
    for (const char* set : {"Flags", "IPv4Addresses", "IPv6Addresses"}) {
      json& properties = instance["properties"];
      // The test for presence comes first because indexing a missing key would add it as null,
      // which would be an edit of content.
      if (properties.contains(set)) std::reverse(properties[set].begin(), properties[set].end());
    }
  }
};
// Takes away both the declaration and the instances, so this side does not know the class at all.
// Against the untouched server that gives one "section added" line naming all five devices, not
// five "added" lines.
const TEdit kPciClassGone = [](json& ns) {
  json& classes = ns["classes"];
  for (auto at = classes.begin(); at != classes.end(); ++at) {
    if ((*at)["name"] == "CIM_PCIDevice") {
      // The erase invalidates the loop's iterator, so the loop has to end here; one declaration is
      // all it looks for.
      classes.erase(at);
      break;
    }
  }
  json& instances = ns["instances"];
  // Here several instances go, so the loop carries on from the iterator that erase returns.
  for (auto at = instances.begin(); at != instances.end();) at = (*at)["class"] == "CIM_PCIDevice" ? instances.erase(at) : at + 1;
};

// The run lacked root: no memory modules and no serial number of the first disk, and each
// omission said so.
const TEdit kWithoutRoot = [](json& ns) {
  json& instances = ns["instances"];
  for (auto at = instances.begin(); at != instances.end();) at = (*at)["class"] == "CIM_PhysicalMemory" ? instances.erase(at) : at + 1;
  // Erasing by key returns how many members went. Anything but 1 means the fixture has no serial
  // number to lose, and the case would then prove nothing.
  if (Properties(ns, "CIM_DiskDrive", "DeviceID", "sda").erase("SerialNumber") != 1) throw std::runtime_error("no serial");
  // The server's tree records already what the machine has none of (a battery).
  bool declared = false;
  // The omissions appended below are instances of this class, so its declaration must be there
  // already; the edit adds none.
  for (const json& declaredClass : ns["classes"]) declared = declared || declaredClass["name"] == "CIM_InventoryOmission";
  if (!declared) throw std::runtime_error("no omissions");
  // An empty PropertyName speaks of the whole class, a filled one of a single property. The
  // expected lines show it: "CIM_PhysicalMemory" beside "CIM_DiskDrive, SerialNumber".
  for (const char* omitted : {R"({"ClassName": "CIM_PhysicalMemory", "PropertyName": "", "Reason": "root"})",
                              R"({"ClassName": "CIM_DiskDrive", "PropertyName": "SerialNumber", "Reason": "root"})"}) {
    // The array grows by one with each push, so the two ids differ: with 40 instances they would
    // be omission-40 and omission-41.
    instances.push_back({{"id", std::string("omission-") + std::to_string(instances.size())},
                         {"class", "CIM_InventoryOmission"}, {"properties", json::parse(omitted)}});
  }
};

// Two lists of machines and what comparing them must tell. The lines are compared as vectors, so
// their order is part of what is expected, not only their content.
struct TDiffCase {
  const char* name;
  // One file makes a comparison of single machines, more than one a fleet, whose lines carry the
  // machine's name in brackets.
  std::vector<TMachineFile> oldFiles;
  std::vector<TMachineFile> newFiles;
  // Whether values such as uptime and load count as changes; the report cases ask for the same
  // with --all.
  bool compareVolatile;
  std::vector<std::string> changes;
  std::vector<std::string> counts;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the
// bytes of the struct.
void PrintTo(const TDiffCase& diffCase, std::ostream* stream) { *stream << diffCase.name; }

class InventoryDiff : public testing::TestWithParam<TDiffCase> {};

TEST_P(InventoryDiff, TellsWhatChanged) {
  // Both sides are built afresh for each case from the cached fixtures, so no case sees another's
  // edits.
  const TInventoryDiff diff = NCimreport::CompareInventories(Side(GetParam().oldFiles), Side(GetParam().newFiles),
                                                             GetParam().compareVolatile);
  EXPECT_EQ(ChangeLines(diff), GetParam().changes);
  EXPECT_EQ(CountLines(diff), GetParam().counts);
  // The flag must agree with the list: it is false exactly when no line is expected.
  EXPECT_EQ(diff.HasChanges(), !GetParam().changes.empty());
}

// These copy kNoEdit when the program starts. Objects at namespace scope are initialized in order
// of definition within a source file, so they have to stay below the header that defines it.
const TMachineFile kServer{"server", kNoEdit};
const TMachineFile kWorkstation{"sysroot", kNoEdit};
const TMachineFile kLaptop{"laptop", kNoEdit};

// In DiskReplaced one disk takes two partitions and one file system with it: four removed and four
// added make the eight lines, and the counts split them by class. The cases about unread values
// run in both directions, and in each only the omissions themselves are told, never the missing
// modules or serial number. The function at the end turns each case's name into the test's name,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Pairs, InventoryDiff,
    testing::Values(
        TDiffCase{"IdenticalInventories", {kServer}, {kServer}, false, {}, {}},
        TDiffCase{"IdenticalWithVolatileValues", {kServer}, {kServer}, true, {}, {}},
        TDiffCase{"DiskReplaced", {kServer}, {{"server", kDiskReplaced}}, false,
                  {"removed CIM_DiskDrive sdb", "added CIM_DiskDrive sdb", "removed CIM_DiskPartition sdb1",
                   "removed CIM_DiskPartition sdb2", "added CIM_DiskPartition sdb1", "added CIM_DiskPartition sdb2",
                   "removed CIM_FileSystem /dev/sdb1, /boot/efi", "added CIM_FileSystem /dev/sdb1, /boot/efi"},
                  {"CIM_DiskDrive +1 -1 ~0", "CIM_DiskPartition +2 -2 ~0", "CIM_FileSystem +1 -1 ~0"}},
        TDiffCase{"DimmRemovedIsNamedByItsSlot", {kServer}, {{"server", kDimmRemoved}}, false,
                  {"removed CIM_PhysicalMemory CPU2 DIMM A1"}, {"CIM_PhysicalMemory +0 -1 ~0"}},
        TDiffCase{"FirmwareRevisionChanged", {kServer}, {{"server", kFirmwareChanged}}, false,
                  {"changed CIM_DiskDrive sda FirmwareRevision: FW01 -> FW03"}, {"CIM_DiskDrive +0 -0 ~1"}},
        TDiffCase{"PciCardAdded", {kServer}, {{"server", kPciCardAdded}}, false,
                  {"added CIM_PCIDevice 0000:42:00.0"}, {"CIM_PCIDevice +1 -0 ~0"}},
        TDiffCase{"OrderOfInstancesAndOfSetsMeansNothing", {kServer}, {{"server", kReordered}}, true, {}, {}},
        TDiffCase{"UptimeAndLoadAreNoChange", {kServer}, {{"server", kUptimeAndLoad}}, false, {}, {}},
        TDiffCase{"UptimeAndLoadWithAll",
                  {kServer},
                  {{"server", kUptimeAndLoad}},
                  true,
                  {"changed CIM_OperatingSystem Fixture GNU/Linux 12 (server) UptimeSeconds: 864000 -> 950400",
                   "changed CIM_DataCollection Load averages DateTimeOfCollection: 20261221144000.000000+000 -> "
                   "20261222144000.000000+000",
                   "changed CIM_DataCollection Load averages LoadAverage1Minute: 14,:40,:00 UTC,1.25,,,,,,, -> "
                   "14,:40,:00 UTC,2.50,,,,,,,"},
                  {"CIM_OperatingSystem +0 -0 ~1", "CIM_DataCollection +0 -0 ~1"}},
        TDiffCase{"ClassOnOneSideOnlyIsAddedWhole",
                  {{"server", kPciClassGone}},
                  {kServer},
                  false,
                  {"section added CIM_PCIDevice 0000:00:00.0;0000:03:00.0;0000:05:00.0;0000:05:00.1;0000:41:00.0"},
                  {"CIM_PCIDevice +5 -0 ~0"}},
        TDiffCase{"WhatARunCouldNotReadIsNoRemoval",
                  {kServer},
                  {{"server", kWithoutRoot}},
                  false,
                  {"added CIM_InventoryOmission CIM_PhysicalMemory", "added CIM_InventoryOmission CIM_DiskDrive, SerialNumber"},
                  {"CIM_InventoryOmission +2 -0 ~0"}},
        TDiffCase{"WhatTheOldRunCouldNotReadIsNoAddition",
                  {{"server", kWithoutRoot}},
                  {kServer},
                  false,
                  {"removed CIM_InventoryOmission CIM_PhysicalMemory", "removed CIM_InventoryOmission CIM_DiskDrive, SerialNumber"},
                  {"CIM_InventoryOmission +0 -2 ~0"}},
        TDiffCase{"MachineAddedAndRemovedFromAFleet",
                  {kServer, kWorkstation},
                  {{"server", kDiskReplaced}, kLaptop},
                  false,
                  {"machine removed [fixture-host]", "machine added [travel]", "removed CIM_DiskDrive [db01] sdb",
                   "added CIM_DiskDrive [db01] sdb", "removed CIM_DiskPartition [db01] sdb1",
                   "removed CIM_DiskPartition [db01] sdb2", "added CIM_DiskPartition [db01] sdb1",
                   "added CIM_DiskPartition [db01] sdb2", "removed CIM_FileSystem [db01] /dev/sdb1, /boot/efi",
                   "added CIM_FileSystem [db01] /dev/sdb1, /boot/efi"},
                  {"Machines +1 -1 ~0", "CIM_DiskDrive +1 -1 ~0", "CIM_DiskPartition +2 -2 ~0", "CIM_FileSystem +1 -1 ~0"}},
        TDiffCase{"OneMachineJoinsIt", {kServer}, {kServer, kLaptop}, false, {"machine added [travel]"},
                  {"Machines +1 -0 ~0"}},
        TDiffCase{"FleetInAnotherOrder", {kServer, kLaptop}, {kLaptop, kServer}, false, {}, {}}),
    [](const testing::TestParamInfo<TDiffCase>& diffCase) { return std::string(diffCase.param.name); });

// The four changes and, as a fifth edit, the uptime and load, which a report shows only with
// --all. Each edit looks its target up anew, so the instance erased and the one appended on the
// way leave no stale reference behind.
const TEdit kFourChanges = [](json& ns) {
  kDiskReplaced(ns);
  kDimmRemoved(ns);
  kFirmwareChanged(ns);
  kPciCardAdded(ns);
  kUptimeAndLoad(ns);
};

TEST(InventoryDiffReport, WholeReportOfAServerChangedInFourPlaces) {
  TTempDir directory;
  WriteMachine(directory, "old.json", kServer);
  WriteMachine(directory, "new.json", {"server", kFourChanges});
  // An assertion that ends the test here, since without a successful run there is no report to
  // read; what cimreport wrote to standard error explains the failure. Status 1 is the answer to
  // --exit-code when something changed.
  ASSERT_EQ(RunCimreport(directory, "--diff old.json new.json --exit-code --quiet"), 1) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "changes.txt");
  EXPECT_EQ(actual, GoldenText("diff_server_report.txt", actual));
  EXPECT_EQ(ReadFile(directory / "stderr"), "");
}

TEST(InventoryDiffReport, IdenticalInventoriesSayNoChanges) {
  TTempDir directory;
  WriteMachine(directory, "old.json", kServer);
  WriteMachine(directory, "same.json", {"server", kReordered});
  // Without --exit-code the status is 0 whether or not anything changed, so it is the text below
  // that proves the two equal.
  ASSERT_EQ(RunCimreport(directory, "--diff old.json same.json"), 0) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "changes.txt");
  EXPECT_EQ(actual, GoldenText("diff_no_changes_report.txt", actual));
}

// The folders monday/ and friday/ of a fleet, each machine file by its name.
typedef std::vector<std::pair<std::string, TMachineFile>> TFleetFiles;
void WriteFleets(const TTempDir& directory, const TFleetFiles& monday, const TFleetFiles& friday) {
  // Pairs each folder name with a pointer to its files, so the lists are not copied.
  for (const auto& [folder, files] : {std::make_pair("monday", &monday), std::make_pair("friday", &friday)}) {
    // Has to come before WriteMachine, which does not create folders.
    std::filesystem::create_directories(directory / folder);
    for (const auto& [name, file] : *files) WriteMachine(directory, std::string(folder) + "/" + name, file);
  }
}

TEST(InventoryDiffReport, WholeReportOfAFleet) {
  TTempDir directory;
  // db01 is on both sides and changed, ws.json is on Monday's side only and travel.json on
  // Friday's, so one report shows a machine changed, one removed and one added.
  WriteFleets(directory, {{"db01.json", kServer}, {"ws.json", kWorkstation}},
              {{"db01.json", {"server", kFourChanges}}, {"travel.json", kLaptop}});
  // With --all the uptime and load of kFourChanges are compared too. The name given with -o
  // replaces "changes": the report is read from fleet.txt.
  ASSERT_EQ(RunCimreport(directory, "--diff monday friday --all -o fleet"), 0) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "fleet.txt");
  EXPECT_EQ(actual, GoldenText("diff_fleet_report.txt", actual));
}

// An md array that lost a member a day later: its missing members say so although they are
// volatile; its state, from one working state to another (a degraded mirror still writes), and
// the uptime stay left out without --all.
const TEdit kArrayClean = [](json& ns) { Properties(ns, "CIM_RAIDDevice", "DeviceID", "md0")["State"] = "clean"; };
// Mixes one change that must be told, the missing member, with others that must not be without
// --all: the state, the uptime and the load.
const TEdit kArrayDegraded = [](json& ns) {
  json& array = Properties(ns, "CIM_RAIDDevice", "DeviceID", "md0");
  array["State"] = "active";
  array["DegradedDisks"] = 1;
  kUptimeAndLoad(ns);
};

// A sensor that warms below its critical limit is a measurement; one at its limit needs a person.
const TEdit kSensorWarmer = [](json& ns) {
  // The status cases expect this reading to be no difference: --exit-code still gives 0.
  Properties(ns, "CIM_NumericSensor", "DeviceID", "hwmon0/temp1")["CurrentReading"] = 61000;
};
const TEdit kSensorAtItsLimit = [](json& ns) {
  // Reaching the limit is enough, it need not be passed: with this reading --exit-code gives 1.
  Properties(ns, "CIM_NumericSensor", "DeviceID", "hwmon0/temp1")["CurrentReading"] = 100000;
};

TEST(InventoryDiffReport, WholeReportOfAnArrayThatLostAMember) {
  TTempDir directory;
  // The old side's state is set to "clean" explicitly, so that the change to "active" is sure to
  // be there for the report to leave out.
  WriteMachine(directory, "old.json", {"server", kArrayClean});
  WriteMachine(directory, "new.json", {"server", kArrayDegraded});
  ASSERT_EQ(RunCimreport(directory, "--diff old.json new.json --exit-code --quiet"), 1) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "changes.txt");
  EXPECT_EQ(actual, GoldenText("diff_array_degraded.txt", actual));
  EXPECT_EQ(ReadFile(directory / "stderr"), "");
}

// In a fleet the Attention table names the machine, as the table of changes does.
TEST(InventoryDiffReport, WholeReportOfAFleetWhoseArrayLostAMember) {
  TTempDir directory;
  // ws.json is the same on both sides, so whatever the report tells has to come from db01.
  WriteFleets(directory, {{"db01.json", {"server", kArrayClean}}, {"ws.json", kWorkstation}},
              {{"db01.json", {"server", kArrayDegraded}}, {"ws.json", kWorkstation}});
  ASSERT_EQ(RunCimreport(directory, "--diff monday friday --exit-code -o fleet"), 1) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "fleet.txt");
  EXPECT_EQ(actual, GoldenText("diff_fleet_array_degraded.txt", actual));
}

// The links of an instance removed or added are told by the instance; a run that did not know
// the link classes (a collector before them) has them added whole.
const TEdit kLinksUnknown = [](json& ns) {
  // Both the declarations and the associations of these classes go; the instances they linked
  // stay.
  const std::set<std::string> links = {"CIM_MediaPartition", "CIM_ResidesOnExtent"};
  json& classes = ns["classes"];
  for (auto at = classes.begin(); at != classes.end();) at = links.count((*at)["name"]) != 0 ? classes.erase(at) : at + 1;
  json& associations = ns["associations"];
  for (auto at = associations.begin(); at != associations.end();) {
    // Erase returns the next element, so the iterator moves on by itself only when the link is
    // kept.
    at = links.count((*at)["class"]) != 0 ? associations.erase(at) : at + 1;
  }
};

// Two different machines differ in every class: each row of the summary names its class apart
// from the others, links included ("Partitions on disks"), where the section alone would not.
TEST(InventoryDiffReport, EverySummaryRowNamesItsOwnClass) {
  TTempDir directory;
  // The old side lacks the link classes and the new one has them, so they are in the summary as
  // sections added whole.
  WriteMachine(directory, "old.json", {"server", kLinksUnknown});
  WriteMachine(directory, "new.json", kLaptop);
  ASSERT_EQ(RunCimreport(directory, "--diff old.json new.json"), 0) << ReadFile(directory / "stderr");
  // Reads the titles back out of the report's text: the rows between the two headings, and of each
  // row the first cell.
  std::istringstream report(ReadFile(directory / "changes.txt"));
  std::vector<std::string> titles;
  bool inSummary = false;
  for (std::string line; std::getline(report, line);) {
    if (line == " Summary of changes") inSummary = true;
    // Stops at the next heading, or the rows of the table of changes would be taken for titles as
    // well.
    if (line == " Changes") break;
    if (!inSummary || line.rfind("| ", 0) != 0) continue;
    // The cell runs from offset 2 to the next bar. In "| Batteries  | 2 |" that bar is at 13, so
    // 11 characters are taken, "Batteries" and two blanks.
    titles.push_back(line.substr(2, line.find('|', 2) - 2));
    // Cuts the padding: the last character that is not blank is at 8, so everything from 9 on
    // goes. For a blank cell the search gives npos, and npos + 1 is 0, which leaves an empty
    // title.
    titles.back().erase(titles.back().find_last_not_of(' ') + 1);
  }
  // Has to hold before front() is called, which needs a title to be there. It also catches
  // headings that no longer match, when the loop would collect nothing.
  ASSERT_GT(titles.size(), 10u);
  EXPECT_EQ(titles.front(), "Section");
  for (const char* title : {"Disk drives", "Partitions on disks", "File systems on devices", "Storage layers", "Batteries"}) {
    EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
  }
  // Sorting puts equal titles next to each other, where adjacent_find sees them. It works on a
  // copy, which leaves the report's order as it was.
  std::vector<std::string> sorted = titles;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a title stands twice";
}

// One command line and its outcome: the exit status and the exact text on standard error, which is
// empty for the runs that succeed.
struct TStatusCase {
  const char* name;
  std::string arguments;
  int status;
  std::string message;  // standard error
};

void PrintTo(const TStatusCase& statusCase, std::ostream* stream) { *stream << statusCase.name; }

class InventoryDiffStatus : public testing::TestWithParam<TStatusCase> {};

// The convention is 0 for no difference, 1 for differences and 2 for trouble. Each case gets a
// directory of its own with all the files, so a report found there can only be from its own run.
TEST_P(InventoryDiffStatus, FollowsTheConventionOfDiff) {
  TTempDir directory;
  WriteMachine(directory, "old.json", kServer);
  WriteMachine(directory, "same.json", kServer);
  WriteMachine(directory, "later.json", {"server", kUptimeAndLoad});
  WriteMachine(directory, "new.json", {"server", kDiskReplaced});
  WriteMachine(directory, "degraded.json", {"server", kArrayDegraded});
  WriteMachine(directory, "warmer.json", {"server", kSensorWarmer});
  WriteMachine(directory, "hot.json", {"server", kSensorAtItsLimit});
  // The closing brace is the 14th character, where a value or the end of the array should be;
  // hence "bad.json:1:14" in the expected message.
  std::ofstream(directory / "bad.json") << "{\"classes\": [}";
  EXPECT_EQ(RunCimreport(directory, GetParam().arguments), GetParam().status);
  EXPECT_EQ(ReadFile(directory / "stderr"), GetParam().message);
  // A report has to be there after status 0 and 1 alike, but a run that ends with 2 must leave
  // none.
  const bool written = directory.Names().count("changes.txt") != 0;
  EXPECT_EQ(written, GetParam().status < 2);
}

// The same pair can give different answers: old.json and later.json differ only in volatile
// values, so the status is 0, and 1 with --all. Direction matters too: a sensor that reaches its
// limit gives 1, while the same two files the other way round give 0. Without --exit-code even a
// replaced disk gives 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, InventoryDiffStatus,
    testing::Values(
        TStatusCase{"SameWithExitCode", "--diff old.json same.json --exit-code -q", 0, ""},
        TStatusCase{"VolatileOnlyWithExitCode", "--diff old.json later.json --exit-code -q", 0, ""},
        TStatusCase{"VolatileWithAllAndExitCode", "--diff old.json later.json --exit-code --all -q", 1, ""},
        TStatusCase{"HealthChangedWithExitCode", "--diff old.json degraded.json --exit-code -q", 1, ""},
        TStatusCase{"SensorWarmerBelowItsLimitWithExitCode", "--diff old.json warmer.json --exit-code -q", 0, ""},
        TStatusCase{"SensorAtItsLimitWithExitCode", "--diff old.json hot.json --exit-code -q", 1, ""},
        // Back within its limit is told but is no difference, unless volatile values are compared.
        TStatusCase{"SensorCooledWithExitCode", "--diff hot.json old.json --exit-code -q", 0, ""},
        TStatusCase{"SensorCooledWithAllAndExitCode", "--diff hot.json old.json --exit-code --all -q", 1, ""},
        TStatusCase{"ChangedWithExitCode", "--diff old.json new.json --exit-code -q", 1, ""},
        TStatusCase{"ChangedWithoutExitCode", "--diff old.json new.json -q", 0, ""},
        TStatusCase{"BadFileWithExitCode", "--diff old.json bad.json --exit-code", 2,
                    "cimreport: bad.json:1:14: not valid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', "
                    "or a literal\n"},
        TStatusCase{"MissingFile", "--diff missing.json old.json", 2,
                    "cimreport: missing.json: cannot open file: No such file or directory\n"}),
    [](const testing::TestParamInfo<TStatusCase>& statusCase) { return std::string(statusCase.param.name); });

}  // namespace
