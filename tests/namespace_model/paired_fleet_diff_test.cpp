// Two fleets compared a pair of machines at a time: the same change records as the comparison of
// the two fleets merged whole, one pair held at a time, and the fleets that are compared whole.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "namespace_model/change_namespace.h"
#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/paired_fleet_diff.h"
#include "tests/namespace_model/fixture_namespace_edits.h"

namespace {

using nlohmann::json;
using namespace NFixtureEdits;

// A fixture tree's machine under another name.
TEdit Renamed(const std::string& from, const std::string& to, const TEdit& edit = kNoEdit) {
  return [from, to, edit](json& ns) {
    Properties(ns, "CIM_ComputerSystem", "Name", from)["Name"] = to;
    edit(ns);
  };
}

const TEdit kFirmwareChanged = [](json& ns) {
  Properties(ns, "CIM_DiskDrive", "DeviceID", "sda")["FirmwareRevision"] = "FW07";
};
const TEdit kDimmPulled = [](json& ns) { RemoveInstance(ns, "CIM_PhysicalMemory", "Tag", "17-1"); };
const TEdit kUptimeLater = [](json& ns) {
  Properties(ns, "CIM_OperatingSystem", "Name", "Fixture GNU/Linux 12 (server)")["UptimeSeconds"] = 999999;
};
const TEdit kPciUnknown = [](json& ns) {
  json& classes = ns["classes"];
  for (auto at = classes.begin(); at != classes.end();) at = (*at)["name"] == "CIM_PCIDevice" ? classes.erase(at) : at + 1;
  json& instances = ns["instances"];
  for (auto at = instances.begin(); at != instances.end();) at = (*at)["class"] == "CIM_PCIDevice" ? instances.erase(at) : at + 1;
};
// A second system in one machine's file: its objects name a machine other than its own.
const TEdit kSecondSystem = [](json& ns) {
  ns["instances"].push_back({{"id", "second-system"}, {"class", "CIM_ComputerSystem"}, {"properties", {{"Name", "elsewhere"}}}});
};

// One file of a fleet: its name and its namespace text.
struct TFleetFile {
  std::string name;
  std::string text;
};

TFleetFile File(const std::string& name, const TMachineFile& machine) {
  json cimNamespace = FixtureNamespace(machine.tree);
  machine.edit(cimNamespace);
  return {name, cimNamespace.dump()};
}

// The files of both fleets, read as often as asked; it counts the namespaces it gave that are
// still held by anyone.
class TCountingReader {
 public:
  explicit TCountingReader(const std::vector<std::vector<TFleetFile>>& fleets) {
    for (const auto& fleet : fleets) {
      for (const TFleetFile& file : fleet) texts[file.name] = file.text;
    }
  }

  NCimreport::TNamespaceReader Reader() {
    // Called from several threads at once: the files of both sides are read ahead.
    return [this](const std::string& name) {
      {
        const std::lock_guard<std::mutex> lock(counting);
        mostHeldAtARead = std::max(mostHeldAtARead, Held());
        ++reads[name];
      }
      const NORXNXA20::PCIMNamespace cimNamespace = NCimreport::ParseNamespaceText(texts.at(name), name);
      const std::lock_guard<std::mutex> lock(counting);
      given.push_back(cimNamespace);
      return cimNamespace;
    };
  }

  std::size_t Held() const {
    std::size_t held = 0;
    for (const auto& namespaceGiven : given) held += namespaceGiven.expired() ? 0 : 1;
    return held;
  }

  std::size_t mostHeldAtARead = 0;
  std::map<std::string, std::size_t> reads;  // by file

 private:
  std::map<std::string, std::string> texts;
  std::mutex counting;
  std::vector<boost::weak_ptr<NORXNXA20::ICIMNamespace>> given;
};

std::vector<std::string> Names(const std::vector<TFleetFile>& fleet) {
  std::vector<std::string> names;
  for (const TFleetFile& file : fleet) names.push_back(file.name);
  return names;
}

NCimreport::TInventorySide WholeSide(const std::vector<TFleetFile>& fleet) {
  NCimreport::TInventorySide side;
  for (const TFleetFile& file : fleet) side.sources.push_back({file.name, NCimreport::ParseNamespaceText(file.text, file.name)});
  side.merged = NCimreport::MergeNamespaces(side.sources);
  return side;
}

std::string RecordsText(const NCimreport::TInventoryDiff& diff, bool compareVolatile) {
  return NCimreport::FormatNamespaceText(*NCimreport::MakeChangeNamespace(diff, "monday", "friday", compareVolatile));
}

// Four machines on Monday; on Friday travel is gone and arm01 came, db01 and db02 changed, and
// the files come in another order.
const std::vector<TFleetFile>& Monday() {
  static const std::vector<TFleetFile> fleet = {
      File("monday/db01.json", {"server", kNoEdit}), File("monday/db02.json", {"server", Renamed("db01", "db02")}),
      File("monday/ws.json", {"sysroot", kNoEdit}), File("monday/travel.json", {"laptop", kNoEdit})};
  return fleet;
}

struct TPairedCase {
  const char* name;
  std::vector<TFleetFile> friday;
  bool compareVolatile;
  std::vector<std::string> someChanges;  // ChangeLines of the whole comparison that must be there
};

void PrintTo(const TPairedCase& pairedCase, std::ostream* stream) { *stream << pairedCase.name; }

class PairedFleetDiff : public testing::TestWithParam<TPairedCase> {};

TEST_P(PairedFleetDiff, GivesTheRecordsOfTheWholeComparisonHoldingOnePairAtATime) {
  const TPairedCase& pairedCase = GetParam();
  TCountingReader files({Monday(), pairedCase.friday});
  const std::optional<NCimreport::TInventoryDiff> paired = NCimreport::ComparePairedFleets(
      Names(Monday()), Names(pairedCase.friday), files.Reader(), pairedCase.compareVolatile);
  ASSERT_TRUE(paired.has_value());
  const NCimreport::TInventoryDiff whole =
      NCimreport::CompareInventories(WholeSide(Monday()), WholeSide(pairedCase.friday), pairedCase.compareVolatile);
  const std::vector<std::string> lines = ChangeLines(whole);
  for (const std::string& change : pairedCase.someChanges) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), change), lines.end()) << change;
  }
  EXPECT_EQ(ChangeLines(*paired), lines);
  EXPECT_EQ(CountLines(*paired), CountLines(whole));
  EXPECT_EQ(RecordsText(*paired, pairedCase.compareVolatile), RecordsText(whole, pairedCase.compareVolatile));
  // A few files read ahead and the pairs being compared are held, and nothing after.
  EXPECT_LE(files.mostHeldAtARead, NCimreport::NPairedFleetHold::namespaces);
  EXPECT_EQ(files.Held(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fleets, PairedFleetDiff,
    testing::Values(
        TPairedCase{"MachineRemovedAndMachineAdded",
                    {File("friday/ws.json", {"sysroot", kNoEdit}), File("friday/arm01.json", {"arm64", kNoEdit}),
                     File("friday/db02.json", {"server", Renamed("db01", "db02", kDimmPulled)}),
                     File("friday/db01.json", {"server", [](json& ns) {
                                                 kFirmwareChanged(ns);
                                                 kDimmPulled(ns);
                                               }})},
                    false,
                    {"machine removed [travel]", "machine added [arm01]",
                     "changed CIM_DiskDrive [db01] sda FirmwareRevision: FW01 -> FW07",
                     "removed CIM_PhysicalMemory [db02] CPU1 DIMM A2", "removed CIM_PhysicalMemory [db01] CPU1 DIMM A2"}},
        TPairedCase{"VolatileValuesCompared",
                    {File("friday/db01.json", {"server", kUptimeLater}),
                     File("friday/db02.json", {"server", Renamed("db01", "db02", kUptimeLater)}),
                     File("friday/ws.json", {"sysroot", kNoEdit}), File("friday/travel.json", {"laptop", kNoEdit})},
                    true,
                    {"changed CIM_OperatingSystem [db01] Fixture GNU/Linux 12 (server) UptimeSeconds: 864000 -> 999999"}},
        TPairedCase{"ClassOneMachineDoesNotKnow",
                    {File("friday/db01.json", {"server", kNoEdit}),
                     File("friday/db02.json", {"server", Renamed("db01", "db02", kPciUnknown)}),
                     File("friday/ws.json", {"sysroot", kPciUnknown}), File("friday/travel.json", {"laptop", kNoEdit})},
                    false,
                    {"removed CIM_PCIDevice [db02] 0000:41:00.0"}},
        TPairedCase{"MachineNotCollected",
                    {File("friday/db01.json", {"server", kNoEdit}),
                     TFleetFile{"friday/db02.json", UnreachableNamespace("db02", "unreachable: no route to host")},
                     File("friday/ws.json", {"sysroot", kFirmwareChanged}), File("friday/travel.json", {"laptop", kNoEdit})},
                    false,
                    {"machine not collected [db02] new: unreachable: no route to host"}},
        // Read side by side, the old fleet's last machine has no new one beside it.
        TPairedCase{"MachineRemovedLast",
                    {File("friday/db01.json", {"server", kFirmwareChanged}),
                     File("friday/db02.json", {"server", Renamed("db01", "db02")}),
                     File("friday/ws.json", {"sysroot", kNoEdit})},
                    false,
                    {"machine removed [travel]", "changed CIM_DiskDrive [db01] sda FirmwareRevision: FW01 -> FW07"}},
        TPairedCase{"MachineAddedLast",
                    {File("friday/db01.json", {"server", kNoEdit}),
                     File("friday/db02.json", {"server", Renamed("db01", "db02", kDimmPulled)}),
                     File("friday/ws.json", {"sysroot", kNoEdit}), File("friday/travel.json", {"laptop", kNoEdit}),
                     File("friday/arm01.json", {"arm64", kNoEdit})},
                    false,
                    {"machine added [arm01]", "removed CIM_PhysicalMemory [db02] CPU1 DIMM A2"}},
        // The machines after one that left or came are a place off on one side.
        TPairedCase{"MachineRemovedBetween",
                    {File("friday/db01.json", {"server", kNoEdit}), File("friday/ws.json", {"sysroot", kFirmwareChanged}),
                     File("friday/travel.json", {"laptop", kNoEdit})},
                    false,
                    {"machine removed [db02]"}},
        TPairedCase{"MachineAddedBetween",
                    {File("friday/db01.json", {"server", kNoEdit}), File("friday/arm01.json", {"arm64", kNoEdit}),
                     File("friday/db02.json", {"server", Renamed("db01", "db02", kFirmwareChanged)}),
                     File("friday/ws.json", {"sysroot", kNoEdit}), File("friday/travel.json", {"laptop", kNoEdit})},
                    false,
                    {"machine added [arm01]", "changed CIM_DiskDrive [db02] sda FirmwareRevision: FW01 -> FW07"}}),
    [](const testing::TestParamInfo<TPairedCase>& pairedCase) { return std::string(pairedCase.param.name); });

// Machines of one version listed in the same order on both sides, but for one that left: each
// file is read once, and every pair compared as it is read; the machine that left is read again
// to see that it stands alone.
TEST(PairedFleetDiff, ReadsEachFileOnceWhenBothFleetsListTheirMachinesAlike) {
  const std::vector<TFleetFile> monday = {File("monday/db01.json", {"server", kNoEdit}),
                                          File("monday/db02.json", {"server", Renamed("db01", "db02")}),
                                          File("monday/db03.json", {"server", Renamed("db01", "db03")}),
                                          File("monday/db04.json", {"server", Renamed("db01", "db04")})};
  const std::vector<TFleetFile> friday = {File("friday/db01.json", {"server", kFirmwareChanged}),
                                          File("friday/db03.json", {"server", Renamed("db01", "db03", kDimmPulled)}),
                                          File("friday/db04.json", {"server", Renamed("db01", "db04")})};
  TCountingReader files({monday, friday});
  const std::optional<NCimreport::TInventoryDiff> paired =
      NCimreport::ComparePairedFleets(Names(monday), Names(friday), files.Reader(), false);
  ASSERT_TRUE(paired.has_value());
  EXPECT_EQ(RecordsText(*paired, false),
            RecordsText(NCimreport::CompareInventories(WholeSide(monday), WholeSide(friday), false), false));
  const std::map<std::string, std::size_t> once = {{"friday/db01.json", 1}, {"friday/db03.json", 1},
                                                   {"friday/db04.json", 1}, {"monday/db01.json", 1},
                                                   {"monday/db02.json", 2}, {"monday/db03.json", 1},
                                                   {"monday/db04.json", 1}};
  EXPECT_EQ(files.reads, once);
  EXPECT_EQ(files.Held(), 0u);
}

// A fleet of servers srv00 and on in folder, each machine's file edited by what edits names for
// its number; any other number, as it was.
std::vector<TFleetFile> Servers(const std::string& folder, std::size_t count, const std::map<std::size_t, TEdit>& edits = {}) {
  std::vector<TFleetFile> fleet;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string machine = std::string(i < 10 ? "srv0" : "srv") + std::to_string(i);
    const auto edit = edits.find(i);
    fleet.push_back(File(folder + "/" + machine + ".json",
                         {"server", Renamed("db01", machine, edit == edits.end() ? kNoEdit : edit->second)}));
  }
  return fleet;
}

// Larger fleets, read ahead on several threads: the same records as their whole comparison, each
// file read once where the fleets list their machines alike, and only a few held at once.
TEST(PairedFleetDiff, ReadsAheadHoldingAFewFilesWhateverTheFleetsSize) {
  const std::vector<TFleetFile> monday = Servers("monday", 60);
  const std::vector<TFleetFile> friday = Servers("friday", 60, {{0, kFirmwareChanged}, {29, kDimmPulled}, {59, kFirmwareChanged}});
  TCountingReader files({monday, friday});
  const std::optional<NCimreport::TInventoryDiff> paired =
      NCimreport::ComparePairedFleets(Names(monday), Names(friday), files.Reader(), false);
  ASSERT_TRUE(paired.has_value());
  const NCimreport::TInventoryDiff whole = NCimreport::CompareInventories(WholeSide(monday), WholeSide(friday), false);
  EXPECT_EQ(ChangeLines(*paired),
            (std::vector<std::string>{"removed CIM_PhysicalMemory [srv29] CPU1 DIMM A2",
                                      "changed CIM_DiskDrive [srv00] sda FirmwareRevision: FW01 -> FW07",
                                      "changed CIM_DiskDrive [srv59] sda FirmwareRevision: FW01 -> FW07"}));
  EXPECT_EQ(RecordsText(*paired, false), RecordsText(whole, false));
  for (const auto& [file, reads] : files.reads) EXPECT_EQ(reads, 1u) << file;
  EXPECT_EQ(files.reads.size(), 120u);
  static_assert(NCimreport::NPairedFleetHold::namespaces < 60, "a few of the fleets' files, not all");
  EXPECT_LE(files.mostHeldAtARead, NCimreport::NPairedFleetHold::namespaces);
  EXPECT_EQ(files.Held(), 0u);
}

struct TReorderedCase {
  const char* name;
  std::vector<std::size_t> order;  // of Monday's servers, as Friday lists them
};

void PrintTo(const TReorderedCase& reorderedCase, std::ostream* stream) { *stream << reorderedCase.name; }

class PairedFleetReordered : public testing::TestWithParam<TReorderedCase> {};

// A machine listed far from its place on the other side is read again, out of the order that
// the files are read ahead in; a machine of other classes late in a fleet changes the classes
// that the files read ahead were merged under. Either way the records are those of the whole.
TEST_P(PairedFleetReordered, GivesTheRecordsOfTheWholeComparison) {
  std::vector<TFleetFile> monday = Servers("monday", 16);
  std::vector<TFleetFile> fridayInOrder = Servers("friday", 16, {{0, kFirmwareChanged}, {7, kDimmPulled}, {15, kFirmwareChanged}});
  // Late on both sides, a laptop and a machine that knows no PCI device.
  monday.insert(monday.begin() + 12, File("monday/travel.json", {"laptop", kNoEdit}));
  monday.push_back(File("monday/ws.json", {"sysroot", kNoEdit}));
  fridayInOrder.insert(fridayInOrder.begin() + 12, File("friday/travel.json", {"laptop", kNoEdit}));
  fridayInOrder.push_back(File("friday/ws.json", {"sysroot", kPciUnknown}));
  std::vector<TFleetFile> friday;
  for (const std::size_t place : GetParam().order) friday.push_back(fridayInOrder.at(place));
  TCountingReader files({monday, friday});
  const std::optional<NCimreport::TInventoryDiff> paired =
      NCimreport::ComparePairedFleets(Names(monday), Names(friday), files.Reader(), false);
  ASSERT_TRUE(paired.has_value());
  const NCimreport::TInventoryDiff whole = NCimreport::CompareInventories(WholeSide(monday), WholeSide(friday), false);
  EXPECT_EQ(ChangeLines(*paired), ChangeLines(whole));
  EXPECT_EQ(CountLines(*paired), CountLines(whole));
  EXPECT_EQ(RecordsText(*paired, false), RecordsText(whole, false));
  EXPECT_EQ(files.Held(), 0u);
}

std::vector<std::size_t> Places(std::vector<std::size_t> order) { return order; }

INSTANTIATE_TEST_SUITE_P(
    Orders, PairedFleetReordered,
    testing::Values(
        TReorderedCase{"InOrder", Places({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
        TReorderedCase{"FirstMovedLast", Places({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0})},
        TReorderedCase{"LastMovedFirst", Places({17, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
        TReorderedCase{"TwoFarApartSwapped", Places({0, 1, 15, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2, 16, 17})},
        TReorderedCase{"Reversed", Places({17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})},
        TReorderedCase{"SomeGoneOthersMoved", Places({3, 4, 5, 6, 0, 7, 8, 9, 13, 14, 15, 16, 17, 1})}),
    [](const testing::TestParamInfo<TReorderedCase>& reorderedCase) { return std::string(reorderedCase.param.name); });

struct TUnreadableCase {
  const char* name;
  std::string file;
  std::size_t readsBefore;  // the reads of the file that succeed before one fails
  bool fileError;  // a TNamespaceFileError, else another fault
};

void PrintTo(const TUnreadableCase& unreadableCase, std::ostream* stream) { *stream << unreadableCase.name; }

class PairedFleetUnreadable : public testing::TestWithParam<TUnreadableCase> {};

// A file that cannot be read, whether read ahead on a thread or read again, leaves the fleets to
// the whole comparison, which tells why; another fault goes to the caller, as it would read in turn.
TEST_P(PairedFleetUnreadable, LeavesTheFleetsToTheWholeComparison) {
  const TUnreadableCase& unreadable = GetParam();
  const std::vector<TFleetFile> monday = Servers("monday", 16);
  std::vector<TFleetFile> friday = Servers("friday", 16, {{3, kFirmwareChanged}});
  friday.erase(friday.begin() + 5);  // srv05 is removed, read again to see that it stands alone
  TCountingReader files({monday, friday});
  const NCimreport::TNamespaceReader counted = files.Reader();
  std::mutex counting;
  std::map<std::string, std::size_t> reads;
  const NCimreport::TNamespaceReader reader = [&](const std::string& name) {
    {
      const std::lock_guard<std::mutex> lock(counting);
      if (name == unreadable.file && reads[name]++ == unreadable.readsBefore) {
        if (unreadable.fileError) throw NCimreport::TNamespaceFileError(name + ": cannot read file: Input/output error");
        throw std::runtime_error(name + ": the reader broke");
      }
    }
    return counted(name);
  };
  if (unreadable.fileError) {
    EXPECT_FALSE(NCimreport::ComparePairedFleets(Names(monday), Names(friday), reader, false).has_value());
  } else {
    EXPECT_THROW(NCimreport::ComparePairedFleets(Names(monday), Names(friday), reader, false), std::runtime_error);
  }
  EXPECT_EQ(files.Held(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PairedFleetUnreadable,
    testing::Values(TUnreadableCase{"OldFirst", "monday/srv00.json", 0, true},
                    TUnreadableCase{"OldAmong", "monday/srv09.json", 0, true},
                    TUnreadableCase{"OldLast", "monday/srv15.json", 0, true},
                    TUnreadableCase{"NewFirst", "friday/srv00.json", 0, true},
                    TUnreadableCase{"NewAmong", "friday/srv08.json", 0, true},
                    TUnreadableCase{"NewLast", "friday/srv15.json", 0, true},
                    TUnreadableCase{"RemovedReadAgain", "monday/srv05.json", 1, true},
                    TUnreadableCase{"OldOtherFault", "monday/srv07.json", 0, false},
                    TUnreadableCase{"NewOtherFault", "friday/srv11.json", 0, false}),
    [](const testing::TestParamInfo<TUnreadableCase>& unreadableCase) { return std::string(unreadableCase.param.name); });

// What one machine's file alone cannot stand for is compared whole.
TEST(PairedFleetDiff, LeavesToTheWholeComparisonWhatPairsCannotTell) {
  const std::vector<std::pair<const char*, std::vector<TFleetFile>>> fridays = {
      {"one file", {File("friday/db01.json", {"server", kNoEdit})}},
      {"two machines of one name",
       {File("friday/db01.json", {"server", kNoEdit}), File("friday/db01-copy.json", {"server", kNoEdit})}},
      {"objects of another machine",
       {File("friday/db01.json", {"server", kSecondSystem}), File("friday/ws.json", {"sysroot", kNoEdit})}},
      {"a machine of one side only, with objects of another",
       {File("friday/db01.json", {"server", kNoEdit}), File("friday/arm01.json", {"arm64", kSecondSystem})}},
  };
  for (const auto& [what, friday] : fridays) {
    TCountingReader files({Monday(), friday});
    EXPECT_FALSE(NCimreport::ComparePairedFleets(Names(Monday()), Names(friday), files.Reader(), false).has_value())
        << what;
  }
}

}  // namespace
