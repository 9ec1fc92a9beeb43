// What needs a person, told the same way by the inventory report's Attention table and by the
// comparison's: each condition of the schema crossed by an edit of a fixture machine, the rows it
// adds to the report and the rows of the comparison's Attention table, of values changed and of
// hardware added; and whole comparisons of a bond that lost a link, of an array that stopped, of
// one added stopped and of a resync that finished.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/golden_file.h"
#include "support/temp_dir.h"
#include "tests/namespace_model/fixture_namespace_edits.h"

namespace {

using nlohmann::json;
using namespace NFixtureEdits;

// Blanks alone are cut, no tabs. A cell of nothing but blanks becomes empty, which TableRows
// relies on to recognise a continuation line. " a b " starts at 1 and ends at 3, so three
// characters are kept: "a b".
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of the first table after the line that starts with anchor, each as its cells joined
// with " | "; a continuation line's cells join those of the row above.
std::vector<std::string> TableRows(const std::string& report, const std::string& anchor) {
  std::istringstream lines(report);
  std::vector<std::vector<std::string>> rows;
  bool anchored = false;
  bool inRows = false;
  for (std::string line; std::getline(lines, line);) {
    // The anchor has to stand at the very start of the line, and the anchor line itself is never
    // read as a row. When it is not found the result is empty, so an expectation of no rows is met
    // both by a report without the table and by a table without rows.
    if (!anchored) {
      anchored = line.rfind(anchor, 0) == 0;
      continue;
    }
    // The first rule under the header turns on the reading of rows, which keeps the header's own
    // lines out of the result. Later rules between rows are passed over in the same way.
    if (line.rfind("|-", 0) == 0) {
      inRows = true;
      continue;
    }
    if (!inRows) continue;
    // A border ends the table only once rows are being read; a border above the header is skipped
    // by the line before.
    if (line.rfind("+-", 0) == 0) break;
    std::vector<std::string> cells;
    // Dropping the first character keeps the leading bar from producing an empty first cell, which
    // would make each row look like a continuation. The closing bar gives no extra cell, as
    // getline stops at the end of the text: "| md0 | 1 |" gives "md0" and "1". A line of no
    // characters inside the table makes substr throw and fails the test.
    std::stringstream split(line.substr(1));
    for (std::string cell; std::getline(split, cell, '|');) cells.push_back(Trimmed(cell));
    // A wrapped row is known by its empty first cell, and its pieces are added to the cells above
    // with one blank between. A table whose rows may begin with an empty cell can therefore not be
    // read with this function.
    if (!rows.empty() && cells.front().empty()) {
      for (std::size_t i = 0; i < cells.size() && i < rows.back().size(); ++i) {
        if (!cells[i].empty()) rows.back()[i] += " " + cells[i];
      }
    } else {
      rows.push_back(cells);
    }
  }
  std::vector<std::string> joined;
  for (const std::vector<std::string>& cells : rows) {
    std::string text;
    // The separator depends on the text so far and not on the position, so empty cells at the
    // start of a row leave no separator behind.
    for (const std::string& cell : cells) text += (text.empty() ? "" : " | ") + cell;
    joined.push_back(text);
  }
  return joined;
}

// Both sides start from the same tree and differ just by their edits, so whatever the comparison
// tells comes from oldEdit and newEdit.
struct TAttentionCase {
  const char* name;
  std::string tree;
  TEdit oldEdit;
  TEdit newEdit;
  std::vector<std::string> reportRows;  // the report's Attention rows of the new side that the old lacks
  std::vector<std::string> diffRows;    // the comparison's Attention table
  int exitCode;                         // of --diff --exit-code
};

// GoogleTest finds this function by its name and argument types and prints the case's name in
// place of the bytes of the struct.
void PrintTo(const TAttentionCase& attentionCase, std::ostream* stream) { *stream << attentionCase.name; }

class AttentionChanges : public testing::TestWithParam<TAttentionCase> {};

// The tool is run three times: once for each side's inventory report, then to compare the two. The
// rows that the new report has gained and the comparison's Attention table are each held against
// the case, so the two ways of telling one condition cannot drift apart.
TEST_P(AttentionChanges, TheReportAndTheComparisonTellTheSame) {
  TTempDir directory;
  WriteMachine(directory, "old.json", {GetParam().tree, GetParam().oldEdit});
  WriteMachine(directory, "new.json", {GetParam().tree, GetParam().newEdit});
  std::vector<std::vector<std::string>> reportRows;
  for (const char* side : {"old", "new"}) {
    // The width of 400 gives the long lists of states room in one row. The report of old.json is
    // read from old.txt, and the comparison's from changes.txt.
    ASSERT_EQ(RunCimreport(directory, "-n " + std::string(side) + ".json -w 400 -q"), 0) << ReadFile(directory / "stderr");
    reportRows.push_back(TableRows(ReadFile(directory / (std::string(side) + ".txt")), "| Attention "));
  }
  std::vector<std::string> added;
  for (const std::string& row : reportRows[1]) {
    // Rows are compared as whole texts. The server tree has an array md1 that is reshaping on both
    // sides; its row stands in both reports and drops out here, so the cases need not list it. A
    // row that is worded differently on the new side counts as added.
    if (std::find(reportRows[0].begin(), reportRows[0].end(), row) == reportRows[0].end()) added.push_back(row);
  }
  EXPECT_EQ(added, GetParam().reportRows);
  // A wrong exit code does not stop the test, so the Attention table is still compared and both
  // failures are seen in one run.
  EXPECT_EQ(RunCimreport(directory, "--diff old.json new.json --exit-code -w 400 -q"), GetParam().exitCode)
      << ReadFile(directory / "stderr");
  EXPECT_EQ(TableRows(ReadFile(directory / "changes.txt"), " Attention"), GetParam().diffRows);
}

// The edit runs long after this function has returned, so it captures copies of its arguments;
// references would point at temporaries that are gone. A property that the instance lacks is
// added.
TEdit SetValue(const std::string& className, const std::string& key, const json& name, const std::string& property,
               const json& value) {
  return [=](json& ns) { Properties(ns, className, key, name)[property] = value; };
}

// The second edit sees what the first has done. Where both set the same property the second one
// wins, and an edit that looks up an instance by a new name has to follow the one that renames it.
TEdit Both(const TEdit& first, const TEdit& second) {
  return [=](json& ns) {
    first(ns);
    second(ns);
  };
}

// A copy of an instance under another key, its properties set as given: hardware that came.
TEdit AddCopy(const std::string& className, const std::string& key, const json& name, const json& copyName,
              const json& changes) {
  return [=](json& ns) {
    json copy;
    // The instance is copied and not referred to, because the push_back at the end may move the
    // array's elements. An instance without the key yields null here and so does not match a name.
    for (const json& instance : ns["instances"]) {
      if (instance["class"] == className && instance["properties"].value(key, json()) == name) copy = instance;
    }
    // A misspelt class or name would otherwise leave the namespace as it was, and a case that
    // expects no rows could pass without testing anything.
    if (copy.is_null()) throw std::runtime_error("no " + className + " to copy");
    // The copy needs an id of its own beside the original's, so a copy named md7 gets the
    // original's id followed by "-copy-md7". The name has to be a string, or get throws.
    copy["id"] = copy["id"].get<std::string>() + "-copy-" + copyName.get<std::string>();
    copy["properties"][key] = copyName;
    // Properties not listed in changes keep the values of the original. A copy of md0 would still
    // be resyncing, which is why the case of an array added working sets SyncAction to idle.
    copy["properties"].update(changes);
    ns["instances"].push_back(copy);
  };
}

// The class and its instances gone, as from a machine that has none of them.
TEdit RemoveClass(const std::string& className, const std::string& key) {
  return [=](json& ns) {
    std::vector<json> names;
    for (const json& instance : ns["instances"]) {
      // The names are collected before anything is removed, since RemoveInstance changes the array
      // that this loop walks over. Every instance of the class has to carry the key: reading a
      // missing key of a constant object is undefined in this library.
      if (instance["class"] == className) names.push_back(instance["properties"][key]);
    }
    for (const json& name : names) RemoveInstance(ns, className, key, name);
    json& classes = ns["classes"];
    // Erasing invalidates the iterators, so the loop goes on from the one that erase returns and
    // asks for the end anew on each turn. Moving one further after an erase would skip a class.
    for (auto at = classes.begin(); at != classes.end();) at = (*at)["name"] == className ? classes.erase(at) : at + 1;
  };
}

// The fixture's md0 is resyncing, which needs attention by itself. Setting it idle takes that row
// away, so that a case about another condition shows that condition alone.
const TEdit kMd0Idle = SetValue("CIM_RAIDDevice", "DeviceID", "md0", "SyncAction", "idle");
// Used on both sides of a case, this leaves State as the one difference between them, as md0 is
// idle in both.
TEdit Md0State(const char* state) { return Both(kMd0Idle, SetValue("CIM_RAIDDevice", "DeviceID", "md0", "State", state)); }
TEdit RootUsed(int percent) { return SetValue("CIM_FileSystem", "MountPoint", "/", "UsedPercent", percent); }
// In the server tree eno2 is a member of bond0, so the state of its link decides whether the bond
// needs attention. The port vnet0 belongs to no bond, and the loss of its link is an ordinary
// change.
TEdit Eno2Link(const char* state) { return SetValue("CIM_NetworkPort", "DeviceID", "eno2", "LinkState", state); }
// The sensor counts in thousandths of a degree: 100000 is reported as 100 °C, just at the critical
// limit, and 99000 stays below it.
TEdit Reading(int milli) { return SetValue("CIM_NumericSensor", "DeviceID", "hwmon0/temp1", "CurrentReading", milli); }
// The fixture counts one error both for the controller and for its module. Both are set to zero,
// or the old side would already have one of the two rows.
const TEdit kNoUncorrectedErrors = Both(SetValue("CIM_MemoryErrors", "DeviceID", "mc0", "UncorrectedErrors", 0),
                                        SetValue("CIM_MemoryErrors", "DeviceID", "mc0/dimm0", "UncorrectedErrors", 0));
// This array meets two conditions, a stopped state and one missing member, so it is told in two
// rows. Setting it idle keeps the resync copied from md0 from adding a third.
const TEdit kMd7Stopped = AddCopy("CIM_RAIDDevice", "DeviceID", "md0", "md7",
                                  {{"State", "inactive"}, {"SyncAction", "idle"}, {"DegradedDisks", 1}});
// The membership is stored at both ends, as the port's Master and as the bond's BondMembers, and
// the two have to agree. The addresses are set as well because the copies would otherwise keep
// those of eno2 and bond0.
const TEdit kEno9DownInBond9 =
    Both(AddCopy("CIM_NetworkPort", "DeviceID", "eno2", "eno9", {{"LinkState", "down"}, {"Master", "bond9"}, {"PermanentAddress", "02:00:00:00:00:09"}}),
         AddCopy("CIM_NetworkPort", "DeviceID", "bond0", "bond9", {{"BondMembers", {"eno9"}}, {"PermanentAddress", "02:00:00:00:00:19"}}));
// Only the details change. The entry's Status is left alone, so the row has to come from the one
// part of the text that reads Vulnerable.
const TEdit kBhiVulnerable = SetValue("CIM_ProcessorVulnerability", "Name", "indirect_target_selection", "Details",
                                      "Aligned branch/return thunks; IBPB: conditional; BHI: Vulnerable");

// Limits are tried from both sides: 90 % used is told and 89 % is not, 100 °C is told and 99 °C is
// not. A case can expect no rows and still exit with 1, as a battery going from 95 % to 85 % does,
// because its health is no measurement. A link lost in an existing bond is a row of the bond in
// the report but of the member port in the comparison; for a bond that was added both name the
// bond. The case names become test names, so they have to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AttentionChanges,
    testing::Values(
        TAttentionCase{"ArrayLostAMember", "server", kNoEdit,
                       SetValue("CIM_RAIDDevice", "DeviceID", "md0", "DegradedDisks", 1),
                       {"RAID device md0 | Missing members 1 (above 0)"},
                       {"RAID devices | md0 | Missing members | 0 | 1"}, 1},
        TAttentionCase{"ArrayStartedAResync", "server", kMd0Idle, kNoEdit,
                       {"RAID device md0 | Sync action resync (not idle)"},
                       {"RAID devices | md0 | Sync action | idle | resync"}, 1},
        TAttentionCase{"ArrayStopped", "server", Md0State("active"), Md0State("inactive"),
                       {"RAID device md0 | State inactive (not clean, active, active-idle, write-pending or read-auto)"},
                       {"RAID devices | md0 | State | active | inactive"}, 1},
        TAttentionCase{"ArrayTurnedReadOnly", "server", Md0State("clean"), Md0State("readonly"),
                       {"RAID device md0 | State readonly (not clean, active, active-idle, write-pending or read-auto)"},
                       {"RAID devices | md0 | State | clean | readonly"}, 1},
        TAttentionCase{"ArrayBetweenWorkingStatesIsAMeasurement", "server", Md0State("clean"), Md0State("active-idle"),
                       {}, {}, 0},
        TAttentionCase{"FileSystemAtNinetyPercent", "server", RootUsed(40), RootUsed(90),
                       {"File system /dev/mapper/vg0-root, / | Used 90 % (90 % or more)"},
                       {"File systems | /dev/mapper/vg0-root, / | Used | 40 % | 90 %"}, 1},
        TAttentionCase{"FileSystemFreedBelowNinety", "server", RootUsed(95), RootUsed(60), {},
                       {"File systems | /dev/mapper/vg0-root, / | Used | 95 % | 60 % (cleared)"}, 0},
        TAttentionCase{"FileSystemJustBelowNinetyIsAMeasurement", "server", RootUsed(40), RootUsed(89), {}, {}, 0},
        TAttentionCase{"BatteryWornBelowEightyPercent", "laptop", SetValue("CIM_Battery", "DeviceID", "BAT0", "Health", 85),
                       kNoEdit, {"Battery BAT0 | Health 77 % (below 80 %)"}, {"Batteries | BAT0 | Health | 85 % | 77 %"}, 1},
        TAttentionCase{"BatteryWornAboveEightyIsNoAttention", "laptop",
                       SetValue("CIM_Battery", "DeviceID", "BAT0", "Health", 95),
                       SetValue("CIM_Battery", "DeviceID", "BAT0", "Health", 85), {}, {}, 1},
        TAttentionCase{"BondMemberLostItsLink", "server", kNoEdit, Eno2Link("down"),
                       {"Port bond0 | Bond members eno2 (LinkState != up)"},
                       {"Network ports | eno2 | Link state | up | down"}, 1},
        TAttentionCase{"BondMemberFoundItsLinkAgain", "server", Eno2Link("lowerlayerdown"), kNoEdit, {},
                       {"Network ports | eno2 | Link state | lowerlayerdown | up (cleared)"}, 1},
        TAttentionCase{"PortOfNoBondLostItsLink", "server", kNoEdit,
                       SetValue("CIM_NetworkPort", "DeviceID", "vnet0", "LinkState", "down"), {}, {}, 1},
        TAttentionCase{"SensorReachedItsCriticalLimit", "server", kNoEdit, Reading(100000),
                       {"Sensor hwmon0/temp1 | Reading 100 °C (Critical limit 100 °C or more)"},
                       {"Sensors | hwmon0/temp1 | Reading | 48 °C | 100 °C"}, 1},
        TAttentionCase{"SensorWarmerBelowItsLimitIsAMeasurement", "server", kNoEdit, Reading(99000), {}, {}, 0},
        // A thermal zone's limit is its critical trip point.
        TAttentionCase{"ThermalZonePastItsCriticalTripPoint", "laptop",
                       SetValue("CIM_NumericSensor", "DeviceID", "thermal_zone2", "CurrentReading", 60000), kNoEdit,
                       {"Sensor thermal_zone2 | Reading 121 °C (Critical limit 115 °C or more)"},
                       {"Sensors | thermal_zone2 | Reading | 60 °C | 121 °C"}, 1},
        // Back within its limit: told, as good news that alone makes no difference; a value that
        // is no measurement (a battery's health, a port's link) differs as any value does.
        TAttentionCase{"SensorCooledBelowItsLimit", "server", Reading(100000), kNoEdit, {},
                       {"Sensors | hwmon0/temp1 | Reading | 100 °C | 48 °C (cleared)"}, 0},
        TAttentionCase{"ArrayFinishedItsResync", "server", kNoEdit, kMd0Idle, {},
                       {"RAID devices | md0 | Sync action | resync | idle (cleared)"}, 0},
        TAttentionCase{"BatteryBackAboveEightyPercent", "laptop", kNoEdit,
                       SetValue("CIM_Battery", "DeviceID", "BAT0", "Health", 85), {},
                       {"Batteries | BAT0 | Health | 77 % | 85 % (cleared)"}, 1},
        // Hardware that comes needing a person is told with the report's own words.
        TAttentionCase{"ArrayAddedStopped", "server", kNoEdit, kMd7Stopped,
                       {"RAID device md7 | State inactive (not clean, active, active-idle, write-pending or read-auto)",
                        "RAID device md7 | Missing members 1 (above 0)"},
                       {"RAID devices | md7 | State | (added) | State inactive (not clean, active, active-idle, "
                        "write-pending or read-auto)",
                        "RAID devices | md7 | Missing members | (added) | Missing members 1 (above 0)"},
                       1},
        TAttentionCase{"ArrayAddedWorking", "server", kNoEdit,
                       AddCopy("CIM_RAIDDevice", "DeviceID", "md0", "md7", {{"SyncAction", "idle"}}), {}, {}, 1},
        TAttentionCase{"ArrayRemovedStoppedIsNoNewProblem", "server", kMd7Stopped, kNoEdit, {}, {}, 1},
        TAttentionCase{"FirstArrayAddedResyncing", "server", RemoveClass("CIM_RAIDDevice", "DeviceID"), kNoEdit,
                       {"RAID device md0 | Sync action resync (not idle)", "RAID device md1 | Sync action reshape (not idle)"},
                       {"RAID devices | md0 | Sync action | (added) | Sync action resync (not idle)",
                        "RAID devices | md1 | Sync action | (added) | Sync action reshape (not idle)"},
                       1},
        TAttentionCase{"SensorAddedPastItsLimit", "server", kNoEdit,
                       AddCopy("CIM_NumericSensor", "DeviceID", "hwmon0/temp1", "hwmon0/temp9", {{"CurrentReading", 105000}}),
                       {"Sensor hwmon0/temp9 | Reading 105 °C (Critical limit 100 °C or more)"},
                       {"Sensors | hwmon0/temp9 | Reading | (added) | Reading 105 °C (Critical limit 100 °C or more)"}, 1},
        TAttentionCase{"BatteryAddedWorn", "laptop", kNoEdit,
                       AddCopy("CIM_Battery", "DeviceID", "BAT0", "BAT1", {{"Health", 70}}),
                       {"Battery BAT1 | Health 70 % (below 80 %)"},
                       {"Batteries | BAT1 | Health | (added) | Health 70 % (below 80 %)"}, 1},
        TAttentionCase{"BondAddedWithAMemberDown", "server", kNoEdit, kEno9DownInBond9,
                       {"Port bond9 | Bond members eno9 (LinkState != up)"},
                       {"Network ports | bond9 | Bond members | (added) | Bond members eno9 (LinkState != up)"}, 1},
        TAttentionCase{"UncorrectedMemoryErrors", "server", kNoUncorrectedErrors, kNoEdit,
                       {"Memory error counter mc0 | Uncorrected errors 1 (above 0)",
                        "Memory error counter mc0/dimm0 | Uncorrected errors 1 (above 0)"},
                       {"Memory errors | mc0 | Uncorrected errors | 0 | 1",
                        "Memory errors | mc0/dimm0 | Uncorrected errors | 0 | 1"},
                       1},
        TAttentionCase{"ProcessorFoundVulnerable", "server", kNoEdit,
                       SetValue("CIM_ProcessorVulnerability", "Name", "meltdown", "Status", "Vulnerable"),
                       {"Vulnerability meltdown | Status Vulnerable"},
                       {"Processor vulnerabilities | meltdown | Status | Not affected | Vulnerable"}, 1},
        TAttentionCase{"MitigationLeavesAPartVulnerable", "server", kNoEdit, kBhiVulnerable,
                       {"Vulnerability indirect_target_selection | Details Aligned branch/return thunks; IBPB: "
                        "conditional; BHI: Vulnerable"},
                       {"Processor vulnerabilities | indirect_target_selection | Details | Aligned branch/return "
                        "thunks; IBPB: conditional | Aligned branch/return thunks; IBPB: conditional; BHI: Vulnerable"},
                       1}),
    [](const testing::TestParamInfo<TAttentionCase>& attentionCase) { return std::string(attentionCase.param.name); });

// In a fleet a bond's members are ports of its own machine: another machine's port of the same
// name that loses its link is an ordinary change.
TEST(AttentionChangesInAFleet, ABondNamesThePortsOfItsOwnMachine) {
  // Renaming eth0 gives the workstation a port with the same name as the server's bond member, so
  // the name alone no longer says which machine is meant.
  const TEdit namedEno2 = [](json& ns) { Properties(ns, "CIM_NetworkPort", "DeviceID", "eth0")["DeviceID"] = "eno2"; };
  const TMachineFile workstation{"sysroot", namedEno2};
  // The rename has to come first, as Eno2Link looks for a port already called eno2.
  const TMachineFile workstationDown{"sysroot", Both(namedEno2, Eno2Link("down"))};
  // The workstation's port loses its link in both rounds. In the first the server is unchanged and
  // nothing may need attention; in the second its own eno2 goes down as well, and just that change
  // is expected.
  for (const auto& [server, expected] :
       {std::make_pair(TMachineFile{"server", kNoEdit}, std::vector<std::string>{}),
        std::make_pair(TMachineFile{"server", Eno2Link("down")},
                       std::vector<std::string>{"changed CIM_NetworkPort [db01] eno2 LinkState: up -> down"})}) {
    // The workstation first, so that its port is the first of that name.
    NCimreport::TInventoryDiff diff = NCimreport::CompareInventories(Side({workstation, {"server", kNoEdit}}),
                                                                     Side({workstationDown, server}), false);
    // These lines are taken before the changes without attention are erased below. They show that
    // the workstation's change was found, so its absence from the filtered list means that it is
    // ordinary and not that it was missed.
    std::vector<std::string> all = ChangeLines(diff);
    EXPECT_NE(std::find(all.begin(), all.end(), "changed CIM_NetworkPort [fixture-host] eno2 LinkState: up -> down"),
              all.end());
    diff.changes.erase(std::remove_if(diff.changes.begin(), diff.changes.end(),
                                      [](const NCimreport::TInventoryChange& change) { return change.attention.empty(); }),
                       diff.changes.end());
    EXPECT_EQ(ChangeLines(diff), expected);
  }
}

// Two fleets compared a pair of machines at a time tell an array added stopped with its machine,
// and the resync that finished on the other machine as cleared.
TEST(AttentionChangesInAFleet, AddedAndClearedNameTheirMachine) {
  TTempDir directory;
  for (const char* folder : {"monday", "friday"}) std::filesystem::create_directories(directory / folder);
  WriteMachine(directory, "monday/db01.json", {"server", kNoEdit});
  // The second machine is the same fixture with its computer system renamed; unchanged, both files
  // would describe db01. The rename is repeated on the Friday side so that the two files of db02
  // still describe one machine.
  WriteMachine(directory, "monday/db02.json", {"server", SetValue("CIM_ComputerSystem", "Name", "db01", "Name", "db02")});
  WriteMachine(directory, "friday/db01.json", {"server", kMd7Stopped});
  WriteMachine(directory, "friday/db02.json",
               {"server", Both(SetValue("CIM_ComputerSystem", "Name", "db01", "Name", "db02"), kMd0Idle)});
  // The exit code of 1 comes from the array added on db01. The resync that finished on db02 would
  // give 0 by itself, as the case of that name above expects.
  ASSERT_EQ(RunCimreport(directory, "--diff monday friday --exit-code -w 400 -q"), 1) << ReadFile(directory / "stderr");
  // Comparing folders puts the machine in front of each row. The change on db02 stands before the
  // additions on db01, so the order is not simply that of the machine names.
  EXPECT_EQ(TableRows(ReadFile(directory / "changes.txt"), " Attention"),
            (std::vector<std::string>{
                "db02 | RAID devices | md0 | Sync action | resync | idle (cleared)",
                "db01 | RAID devices | md7 | State | (added) | State inactive (not clean, active, active-idle, "
                "write-pending or read-auto)",
                "db01 | RAID devices | md7 | Missing members | (added) | Missing members 1 (above 0)"}));
}

// Whole comparisons: a bond whose second member lost its link (the member's link first, under
// Attention), and an array that stopped and lost a member.
struct TGoldenCase {
  // The golden file is given by name, and a case states an exit code only when it differs from the
  // usual 1.
  const char* name;
  TEdit oldEdit;
  TEdit newEdit;
  const char* golden;
  int exitCode = 1;  // of --diff --exit-code
};

void PrintTo(const TGoldenCase& goldenCase, std::ostream* stream) { *stream << goldenCase.name; }

class AttentionChangesReport : public testing::TestWithParam<TGoldenCase> {};

// No width is given here, unlike in the tests above, so the comparison is laid out at the default
// width. The text is compared as a whole, which makes a change in wrapping or in the order of
// sections fail as well.
TEST_P(AttentionChangesReport, WholeReportTellsItFirst) {
  TTempDir directory;
  WriteMachine(directory, "old.json", {"server", GetParam().oldEdit});
  WriteMachine(directory, "new.json", {"server", GetParam().newEdit});
  ASSERT_EQ(RunCimreport(directory, "--diff old.json new.json --exit-code -q"), GetParam().exitCode)
      << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "changes.txt");
  EXPECT_EQ(actual, GoldenText(GetParam().golden, actual));
  // A successful quiet run has to leave stderr empty, so a stray warning fails the test even when
  // the report is right.
  EXPECT_EQ(ReadFile(directory / "stderr"), "");
}

// The second case sets md0 idle on both sides, which keeps the fixture's resync out of the
// comparison and leaves the stopped state and the missing member. The last case holds just good
// news about a measurement and therefore expects an exit code of 0.
INSTANTIATE_TEST_SUITE_P(
    Diffs, AttentionChangesReport,
    testing::Values(TGoldenCase{"BondMemberLostItsLink", kNoEdit, Eno2Link("down"), "diff_bond_member_down.txt"},
                    TGoldenCase{"ArrayStoppedAndLostAMember", Md0State("active"),
                                Both(Md0State("inactive"), SetValue("CIM_RAIDDevice", "DeviceID", "md0", "DegradedDisks", 1)),
                                "diff_array_inactive.txt"},
                    TGoldenCase{"ArrayAddedStopped", kNoEdit, kMd7Stopped, "diff_array_added_stopped.txt"},
                    TGoldenCase{"ArrayFinishedItsResync", kNoEdit, kMd0Idle, "diff_array_resync_finished.txt", 0}),
    [](const testing::TestParamInfo<TGoldenCase>& goldenCase) { return std::string(goldenCase.param.name); });

}  // namespace
