// The report of a fleet of fixture machines, against its golden file and against each machine's own report.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>
#include <nlohmann/json.hpp>

#include "inventory_report/fleet_machine_source.h"
#include "inventory_report/fleet_machines.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"
#include "namespace_model/streamed_fleet.h"
#include "report/report.h"
#include "support/golden_file.h"
#include "tests/support/fleet_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/visible_text.h"
#include "writer/text_writer.h"

namespace {

using NCimreport::MergeNamespaces;
using NCimreport::ParseNamespaceText;
using NCimreport::TNamespaceSource;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The report on a page of the given width (0: the format's own).
std::string Render(const PCIMNamespace& cimNamespace, int width = 0) {
  TTempDir directory;
  TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  if (width != 0) context["width"] = TCIMValue(std::to_string(width));
  {
    TReport report(cimNamespace, context, "/opt/root");
    TTextWriter writer;  // closes the file when it goes
    report.Write(&writer, context);
  }
  return ReadFile(directory / "report.txt");
}

// Namespace files read from memory, keeping count of the namespaces read that are still held.
class TCountingReader {
 public:
  explicit TCountingReader(std::map<std::string, std::string> fileTexts) : texts(std::move(fileTexts)) {}

  NCimreport::TNamespaceReader Reader() {
    return [this](const std::string& fileName) {
      std::size_t held = 0;
      for (const boost::weak_ptr<NORXNXA20::ICIMNamespace>& earlier : read) held += earlier.expired() ? 0 : 1;
      mostHeldBeforeARead = std::max(mostHeldBeforeARead, held);
      const PCIMNamespace loaded = ParseNamespaceText(texts.at(fileName), fileName);
      read.push_back(loaded);
      return loaded;
    };
  }

  std::size_t Reads() const { return read.size(); }
  std::size_t Held() const {
    std::size_t held = 0;
    for (const boost::weak_ptr<NORXNXA20::ICIMNamespace>& earlier : read) held += earlier.expired() ? 0 : 1;
    return held;
  }

  std::size_t mostHeldBeforeARead = 0;

 private:
  std::map<std::string, std::string> texts;
  std::vector<boost::weak_ptr<NORXNXA20::ICIMNamespace>> read;
};

class FleetReport : public testing::Test {
 protected:
  const std::string fixtureText = NFleetFixture::FixtureNamespaceText();
  const TNamespaceSource fixture{"fixture.json", ParseNamespaceText(fixtureText, "fixture.json")};
  const std::string databaseText = NFleetFixture::MachineVariant(
      fixtureText, {"db-host", "FX-2000", 68719476736, 4000787030016});
  const TNamespaceSource database{"db.json", ParseNamespaceText(databaseText, "db.json")};
};

// Three fixture trees collected as they are: a server, a virtual machine and the fixture machine.
TEST(FleetOfFixtureTrees, MatchesTheGoldenFile) {
  std::vector<TNamespaceSource> sources;
  for (const char* tree : {"server", "arm64", "sysroot"}) {
    const std::string root = std::string(CIMREPORT_SOURCE_DIR) + "/tests/fixtures/" + tree;
    sources.push_back({std::string(tree) + ".json", NInventory::CollectInventory(NInventory::FixtureRoots(root))});
  }
  const std::string actual = Render(MergeNamespaces(sources));
  const std::string expected = GoldenText("fleet_fixture_trees.txt", actual);
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(Visible(expected), Visible(actual));
}

TEST_F(FleetReport, TwoMachinesMatchTheGoldenFile) {
  const std::string actual = Render(MergeNamespaces({fixture, database}));
  const std::string expected = GoldenText("fleet_report.txt", actual);
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(Visible(expected), Visible(actual));
}

// On a page of 80 the machine table's columns do not fit with their words whole: they go on to a
// further table led by the machine's name, and no word is cut.
TEST_F(FleetReport, MachineTableOnANarrowPageCutsNoWord) {
  const std::string actual = Render(MergeNamespaces({fixture, database}), 80);
  const std::string border = "+" + std::string(80, '-') + "+\n";
  const std::string rule = "|" + std::string(80, '-') + "|\n";
  EXPECT_NE(actual.find(border +
                        "| Machine      |Model                 |Virtualisation |CPUs/cores    |Memory    |\n" + rule +
                        "| db-host      |Fixture Systems       |none           |2 / 4         |40 GiB    |\n"
                        "|              |FX-2000               |               |              |          |\n"
                        "| fixture-host |Fixture Systems       |none           |2 / 4         |40 GiB    |\n"
                        "|              |FX-1000               |               |              |          |\n" +
                        border + "\n" + border +
                        "| Machine      |Storage    |Operating      |Kernel              |Collected      |\n"
                        "|              |           |system         |                    |               |\n" +
                        rule +
                        "| db-host      |6 TB       |Fixture        |6.1.0-fixture-amd64 |2026-12-22     |\n"
                        "|              |           |Linux 12       |                    |16:46:05       |\n"
                        "|              |           |(bookworm)     |                    |UTC            |\n"),
            std::string::npos)
      << actual;
}

// Read one machine at a time, the report is the same to the byte, and no namespace read is held
// when the next is read: each machine is let go once its sections are written.
TEST_F(FleetReport, ReadOneMachineAtATimeMatchesTheGoldenFileHoldingOneMachine) {
  TCountingReader files({{"db.json", databaseText}, {"fixture.json", fixtureText}});
  const PCIMNamespace fleet = NCimreport::LoadStreamedFleet({"fixture.json", "db.json"}, files.Reader());
  const std::size_t readBeforeTheReport = files.Reads();
  EXPECT_EQ(files.Held(), 0u);
  const std::string actual = Render(fleet);
  const std::string expected = GoldenText("fleet_report.txt", actual);
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(Visible(expected), Visible(actual));
  // Each machine's sections come from its file read again, while the report was written.
  EXPECT_EQ(files.Reads(), readBeforeTheReport + 2);
  EXPECT_EQ(files.mostHeldBeforeARead, 0u);
  EXPECT_EQ(files.Held(), 0u);
}

// A file replaced between its readings by another machine's is not the machine the table shows.
TEST_F(FleetReport, AFileReplacedWhileTheReportIsWrittenFailsNamingIt) {
  const std::string otherText = NFleetFixture::MachineVariant(fixtureText, {"web-host", "FX-1", 1, 1});
  std::size_t databaseReads = 0;
  const NCimreport::TNamespaceReader reader = [&](const std::string& file) {
    if (file != "db.json") return ParseNamespaceText(fixtureText, file);
    // Read once before the report (its classes and its summary), again while it is written.
    return ParseNamespaceText(++databaseReads == 1 ? databaseText : otherText, file);
  };
  const PCIMNamespace fleet = NCimreport::LoadStreamedFleet({"fixture.json", "db.json"}, reader);
  try {
    Render(fleet);
    ADD_FAILURE() << "the report was written";
  } catch (const NCimreport::TNamespaceFileError& error) {
    EXPECT_STREQ(error.what(), "db.json: changed while the fleet report was written");
  }
  EXPECT_EQ(databaseReads, 2u);
}

// A fleet of machines that are not all the fixture's, and of one machine or none.
TEST(FleetReadOneMachineAtATime, IsTheReportOfTheWholeMerge) {
  std::map<std::string, std::string> texts;
  for (const char* tree : {"server", "arm64", "sysroot", "laptop"}) {
    const std::string root = std::string(CIMREPORT_SOURCE_DIR) + "/tests/fixtures/" + tree;
    texts[std::string(tree) + ".json"] =
        NCimreport::FormatNamespaceText(*NInventory::CollectInventory(NInventory::FixtureRoots(root)));
  }
  texts["empty.json"] = "{\"namespace\": \"root/cimv2\", \"classes\": [], \"instances\": []}";
  const std::vector<std::vector<std::string>> fleets = {
      {"server.json", "arm64.json", "sysroot.json", "laptop.json"},
      {"server.json", "empty.json", "arm64.json"},
      {"server.json", "empty.json"},
      {"laptop.json"},
  };
  for (const std::vector<std::string>& files : fleets) {
    std::vector<TNamespaceSource> sources;
    for (const std::string& file : files) sources.push_back({file, ParseNamespaceText(texts.at(file), file)});
    TCountingReader reader(texts);
    EXPECT_EQ(Render(NCimreport::LoadStreamedFleet(files, reader.Reader())), Render(MergeNamespaces(sources)))
        << files.size() << " files, the first " << files.front();
  }
}

// The server with a bond member's link down beside the laptop: the bond's finding needs the
// member's link, which the summaries keep only for what needs a person.
TEST(FleetReadOneMachineAtATime, TellsABondMemberDownAsTheWholeMergeDoes) {
  std::map<std::string, std::string> texts;
  for (const char* tree : {"server", "laptop"}) {
    const std::string root = std::string(CIMREPORT_SOURCE_DIR) + "/tests/fixtures/" + tree;
    texts[std::string(tree) + ".json"] =
        NCimreport::FormatNamespaceText(*NInventory::CollectInventory(NInventory::FixtureRoots(root)));
  }
  nlohmann::json server = nlohmann::json::parse(texts["server.json"]);
  for (nlohmann::json& instance : server["instances"]) {
    if (instance["class"] == "CIM_NetworkPort" && instance["properties"].value("DeviceID", "") == "eno2") {
      instance["properties"]["LinkState"] = "down";
    }
  }
  texts["server.json"] = server.dump(1);
  const std::vector<std::string> files = {"server.json", "laptop.json"};
  std::vector<TNamespaceSource> sources;
  for (const std::string& file : files) sources.push_back({file, ParseNamespaceText(texts.at(file), file)});
  TCountingReader reader(texts);
  const std::string whole = Render(MergeNamespaces(sources));
  EXPECT_EQ(Render(NCimreport::LoadStreamedFleet(files, reader.Reader())), whole);
  EXPECT_NE(whole.find("\n| db01 "), std::string::npos);
  EXPECT_NE(whole.find("|Bond members eno2 (LinkState != up) "), std::string::npos) << whole.substr(0, 4000);
}

// A fixture machine as another version of the collector saves it: the disks' firmware not yet
// known, or their wear known as well.
std::string OtherVersion(const std::string& text, bool earlier) {
  nlohmann::json cimNamespace = nlohmann::json::parse(text);
  for (nlohmann::json& cimClass : cimNamespace["classes"]) {
    if (cimClass["name"] != "CIM_DiskDrive") continue;
    nlohmann::json& properties = cimClass["properties"];
    if (!earlier) properties.push_back({{"name", "WearPercent"}, {"type", "uint64"}});
    for (auto at = properties.begin(); at != properties.end();) {
      at = earlier && (*at)["name"] == "FirmwareRevision" ? properties.erase(at) : at + 1;
    }
  }
  for (nlohmann::json& instance : cimNamespace["instances"]) {
    if (instance["class"] != "CIM_DiskDrive") continue;
    if (earlier) {
      instance["properties"].erase("FirmwareRevision");
    } else {
      instance["properties"]["WearPercent"] = 3;
    }
  }
  return cimNamespace.dump(1);
}

// Machines of another version first, in the middle or last of fleets of this one, and machines
// of one name: each fleet read one machine at a time is the report of its whole merge.
TEST(FleetReadOneMachineAtATime, MachinesOfAnotherVersionAnywhereInTheFleet) {
  const std::string fixtureText = NFleetFixture::FixtureNamespaceText();
  std::map<std::string, std::string> texts;
  for (const char* host : {"a", "b", "c", "d"}) {
    const std::string text = NFleetFixture::MachineVariant(fixtureText, {std::string("host-") + host, "FX-1", 1, 1});
    texts[std::string(host) + ".json"] = text;
    texts[std::string(host) + "-earlier.json"] = OtherVersion(text, true);
    texts[std::string(host) + "-later.json"] = OtherVersion(text, false);
  }
  texts["a-again.json"] = texts.at("a.json");
  const std::vector<std::vector<std::string>> fleets = {
      {"a.json", "b.json", "c-earlier.json", "d.json"},
      {"a-earlier.json", "b.json", "c.json"},
      {"a.json", "b.json", "c.json", "d-later.json"},
      {"a.json", "b-later.json", "c-earlier.json", "d.json"},
      {"a.json", "b.json", "a-again.json", "c-later.json"},
  };
  for (const std::vector<std::string>& files : fleets) {
    std::vector<TNamespaceSource> sources;
    for (const std::string& file : files) sources.push_back({file, ParseNamespaceText(texts.at(file), file)});
    const std::string whole = Render(MergeNamespaces(sources));
    sources.clear();
    TCountingReader reader(texts);
    const PCIMNamespace fleet = NCimreport::LoadStreamedFleet(files, reader.Reader());
    EXPECT_EQ(reader.Held(), 0u) << files[1] << ", " << files[2];
    EXPECT_EQ(Render(fleet), whole) << files[1] << ", " << files[2];
    EXPECT_EQ(reader.mostHeldBeforeARead, 0u) << files[1] << ", " << files[2];
  }
}

// The report asks for the machines in the order of their names, and the next one's file is read
// while one is written: asked for in another order, each machine is still its own; a file that
// cannot be read again fails when its machine is asked for, not before.
TEST(FleetReadOneMachineAtATime, EachMachineAskedForInAnyOrderIsReadWhenItIsAskedFor) {
  const std::string fixtureText = NFleetFixture::FixtureNamespaceText();
  std::map<std::string, std::string> texts;
  std::vector<std::string> files;
  for (const char* host : {"a", "b", "c", "d"}) {
    files.push_back(std::string(host) + ".json");
    texts[files.back()] = NFleetFixture::MachineVariant(fixtureText, {std::string("host-") + host, "FX-1", 1, 1});
  }
  std::map<std::string, int> reads;
  std::mutex readsGuard;
  const NCimreport::TNamespaceReader reader = [&](const std::string& file) {
    {
      const std::lock_guard<std::mutex> lock(readsGuard);
      // c.json is gone once it has been read before the report.
      if (++reads[file] > 1 && file == "c.json") throw NCimreport::TNamespaceFileError("c.json: cannot open file: gone");
    }
    return ParseNamespaceText(texts.at(file), file);
  };
  const PCIMNamespace fleet = NCimreport::LoadStreamedFleet(files, reader);
  const auto* machines = dynamic_cast<const NReportDriver::IFleetMachineSource*>(fleet.get());
  ASSERT_NE(machines, nullptr);
  for (const char* machine : {"host-d", "host-a", "host-b", "host-a", "host-b"}) {
    EXPECT_EQ(NReportDriver::FleetMachineNames(machines->LoadMachine(machine)), std::vector<std::string>{machine});
  }
  try {
    machines->LoadMachine("host-c");
    ADD_FAILURE() << "host-c was read";
  } catch (const NCimreport::TNamespaceFileError& error) {
    EXPECT_STREQ(error.what(), "c.json: cannot open file: gone");
  }
  EXPECT_EQ(NReportDriver::FleetMachineNames(machines->LoadMachine("host-b")), std::vector<std::string>{"host-b"});
}

// The namespace text with every value its instances leave out given, so that whatever the fleet
// table would read of a machine has a value to show: a value of each declared type, keys and
// references as they are, the system renamed.
std::string EveryValueGiven(const std::string& text, const std::string& machine) {
  nlohmann::json cimNamespace = nlohmann::json::parse(text);
  std::map<std::string, const nlohmann::json*> classes;
  for (const nlohmann::json& cimClass : cimNamespace["classes"]) classes[cimClass["name"]] = &cimClass;
  const std::map<std::string, nlohmann::json> given = {
      {"string", "given"}, {"uint64", 7},     {"sint64", -7},
      {"real64", 0.5},     {"boolean", true}, {"datetime", "20261222132020.000000+000"}};
  for (nlohmann::json& instance : cimNamespace["instances"]) {
    nlohmann::json& values = instance["properties"];
    if (instance["class"] == "CIM_ComputerSystem") values["Name"] = machine;
    // The class's own properties and its super classes' (bounded, in case one names itself).
    const nlohmann::json* cimClass = classes[instance["class"]];
    for (int depth = 0; cimClass != nullptr && depth < 16; ++depth) {
      for (const nlohmann::json& property : (*cimClass).value("properties", nlohmann::json::array())) {
        const auto value = given.find(property["type"]);
        if (property.value("key", false) || value == given.end() || !values.value(property["name"], nlohmann::json()).is_null()) {
          continue;
        }
        values[property["name"]] = property.value("array", false) ? nlohmann::json::array({value->second}) : value->second;
      }
      const auto super = classes.find(cimClass->value("superClass", ""));
      cimClass = super == classes.end() ? nullptr : super->second;
    }
  }
  return cimNamespace.dump(1);
}

// Machines whose every value is given next to the fixture trees as collected, and one not
// collected: the table read one machine at a time shows what it shows of the whole merge, which
// it would not if it read a value that the summaries leave out.
TEST(FleetReadOneMachineAtATime, ShowsWhatTheWholeMergeShowsWhateverValuesAreGiven) {
  std::map<std::string, std::string> texts;
  std::vector<std::string> files;
  for (const char* tree : {"server", "arm64", "sysroot", "laptop"}) {
    const std::string root = std::string(CIMREPORT_SOURCE_DIR) + "/tests/fixtures/" + tree;
    const std::string text = NCimreport::FormatNamespaceText(*NInventory::CollectInventory(NInventory::FixtureRoots(root)));
    texts[std::string(tree) + ".json"] = text;
    texts[std::string(tree) + "-given.json"] = EveryValueGiven(text, std::string(tree) + "-given");
  }
  texts["web3.json"] = EveryValueGiven(R"json({"namespace": "root/cimv2",
    "classes": [{"name": "CIM_ComputerSystem", "properties": [{"name": "Name", "type": "string", "key": true}]},
                {"name": "CIM_InventoryFailure", "properties": [{"name": "Reason", "type": "string"},
                                                                {"name": "Since", "type": "datetime"}]}],
    "instances": [{"class": "CIM_ComputerSystem", "properties": {"Name": "web3"}},
                  {"class": "CIM_InventoryFailure", "properties": {"Reason": "unreachable"}}]})json",
                                       "web3");
  std::vector<TNamespaceSource> sources;
  for (const auto& [file, text] : texts) {
    files.push_back(file);
    sources.push_back({file, ParseNamespaceText(text, file)});
  }
  TCountingReader reader(texts);
  const std::string whole = Render(MergeNamespaces(sources));
  EXPECT_EQ(Render(NCimreport::LoadStreamedFleet(files, reader.Reader())), whole);
  // The given values reach the table: the container engine beside the hypervisor "none".
  EXPECT_NE(whole.find("\n| sysroot-given  |Fixture Systems        |given, given     |2 / 4          |40 GiB       "
                       "|2.51 TB    |Fixture Linux 12         |6.1.0-fixture-amd64  |2026-12-22 16:46:05      "
                       "|                         |\n"),
            std::string::npos);
}

// Each machine's part is its own report under the machine's heading instead of the title.
TEST_F(FleetReport, EachMachineReadsAsItsOwnReport) {
  const std::string fleet = Render(MergeNamespaces({fixture, database}));
  for (const TNamespaceSource* machine : {&fixture, &database}) {
    std::string own = Render(machine->cimNamespace);
    const std::string title = " Hardware inventory report\n";
    ASSERT_EQ(own.find(title), 2u);
    own.replace(2, title.size(), " Machine " + NCimreport::MachineNameOf(*machine) + "\n");
    EXPECT_NE(fleet.find(own), std::string::npos) << machine->fileName;
  }
}

// The same for machines whose system and devices share a super class without keys.
TEST(FleetOfExampleServers, EachMachineReadsAsItsOwnReport) {
  const std::string text = ReadFile(std::string(CIMREPORT_SOURCE_DIR) + "/examples/server.json");
  std::string other = text;
  const std::string name = "\"Name\": \"srv-build-01\"";
  ASSERT_NE(other.find(name), std::string::npos);
  other.replace(other.find(name), name.size(), "\"Name\": \"srv-build-02\"");
  const std::vector<TNamespaceSource> servers = {{"a.json", ParseNamespaceText(text, "a.json")},
                                                 {"b.json", ParseNamespaceText(other, "b.json")}};
  const std::string fleet = Render(MergeNamespaces(servers));
  for (const TNamespaceSource& server : servers) {
    std::string own = Render(server.cimNamespace);
    const std::string title = " Hardware inventory report\n";
    ASSERT_EQ(own.find(title), 2u);
    own.replace(2, title.size(), " Machine " + NCimreport::MachineNameOf(server) + "\n");
    EXPECT_NE(fleet.find(own), std::string::npos) << server.fileName;
  }
}

// A machine's name from a namespace file reaches the report with its control characters escaped.
TEST_F(FleetReport, MachineNamesAreEscaped) {
  const std::string hostile = NFleetFixture::MachineVariant(fixtureText, {"evil\\u001b[2J", "FX-1", 1, 1});
  const std::string fleet = Render(MergeNamespaces({fixture, {"evil.json", ParseNamespaceText(hostile, "evil.json")}}));
  EXPECT_NE(fleet.find("\n Machine evil\\x1B[2J\n"), std::string::npos);
  EXPECT_NE(fleet.find("| evil\\x1B[2J "), std::string::npos);
  EXPECT_EQ(fleet.find('\x1b'), std::string::npos);
}

TEST_F(FleetReport, OneMachineStaysItsOwnReport) {
  EXPECT_EQ(Render(MergeNamespaces({fixture})), Render(fixture.cimNamespace));
}

}  // namespace
