// The report of a fleet of fixture machines, against its golden file and against each machine's own report.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>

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
                        "| Machine      |Model              |Virtualisation |CPUs/cores    |Memory      |\n" + rule +
                        "| db-host      |Fixture Systems    |none           |2 / 4         |64 GiB      |\n"
                        "|              |FX-2000            |               |              |            |\n"
                        "| fixture-host |Fixture Systems    |none           |2 / 4         |15.6 GiB    |\n"
                        "|              |FX-1000            |               |              |            |\n" +
                        border + "\n" + border +
                        "| Machine      |Storage    |Operating      |Kernel              |Collected      |\n"
                        "|              |           |system         |                    |               |\n" +
                        rule +
                        "| db-host      |5.5 TiB    |Fixture        |6.1.0-fixture-amd64 |2026-12-22     |\n"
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
