// A fleet half-way through an upgrade: namespaces of an earlier collector beside this one's, and a
// machine that could not be collected, in the fleet report and in a comparison.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/golden_file.h"
#include "tests/namespace_model/fixture_namespace_edits.h"

namespace {

using namespace NFixtureEdits;

// The namespace as an earlier collector saved it: no world wide names of disks nor PCI addresses
// of ports, and a USB device's manufacturer not yet volatile.
const TEdit kEarlierVersion = [](json& ns) {
  const std::set<std::string> unknown = {"WWN", "PCIAddress"};
  for (json& cimClass : ns["classes"]) {
    json& properties = cimClass["properties"];
    for (auto at = properties.begin(); at != properties.end();) {
      at = unknown.count((*at)["name"]) != 0 ? properties.erase(at) : at + 1;
    }
    if (cimClass["name"] != "CIM_USBDevice") continue;
    for (json& property : properties) {
      if (property["name"] == "Manufacturer") property["qualifiers"].erase("Volatile");
    }
  }
  for (json& instance : ns["instances"]) {
    for (const std::string& name : unknown) instance["properties"].erase(name);
  }
};

const TEdit kDimmRemoved = [](json& ns) { RemoveInstance(ns, "CIM_PhysicalMemory", "Tag", "17-2"); };

const std::string kUnreachable =
    UnreachableNamespace("web3", "unreachable: ssh: connect to host web3 port 22: No route to host");

TEST(MixedVersions, FleetTableSaysWhichMachinesCameFromAnotherVersionOrNotAtAll) {
  TTempDir directory;
  std::filesystem::create_directories(directory / "fleet");
  WriteMachine(directory, "fleet/db01.json", {"server", kEarlierVersion});
  WriteMachine(directory, "fleet/ws.json", {"sysroot", kNoEdit});
  std::ofstream(directory / "fleet/web3.json") << kUnreachable;
  ASSERT_EQ(RunCimreport(directory, "-q -n fleet -o fleet"), 0) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "fleet.txt");
  EXPECT_EQ(actual, GoldenText("fleet_mixed_versions.txt", actual));
  EXPECT_EQ(ReadFile(directory / "stderr"), "");
}

// The new collector knows more of the same machines: only what changed on them is a change, and
// a machine not collected is said to be, not compared.
TEST(MixedVersions, ComparisonWithAnEarlierVersionTellsOnlyWhatChanged) {
  TTempDir directory;
  for (const char* side : {"monday", "friday"}) std::filesystem::create_directories(directory / side);
  WriteMachine(directory, "monday/db01.json", {"server", kEarlierVersion});
  WriteMachine(directory, "monday/ws.json", {"sysroot", kEarlierVersion});
  WriteMachine(directory, "friday/db01.json", {"server", kDimmRemoved});
  WriteMachine(directory, "friday/ws.json", {"sysroot", kNoEdit});
  // A host collected on Monday and unreachable on Friday: nothing of it is compared.
  WriteMachine(directory, "monday/web3.json",
               {"laptop", [](json& ns) { Properties(ns, "CIM_ComputerSystem", "Name", "travel")["Name"] = "web3"; }});
  std::ofstream(directory / "friday/web3.json") << kUnreachable;
  ASSERT_EQ(RunCimreport(directory, "-q --diff monday friday --exit-code -o week"), 1) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "week.txt");
  EXPECT_EQ(actual, GoldenText("diff_mixed_versions.txt", actual));
  EXPECT_EQ(ReadFile(directory / "stderr"), "");
}

}  // namespace
