// A fleet read one machine at a time by a reader that may be called from several threads: the
// files are read and merged ahead on workers, and the report, its faults and their order are
// those of the files read one after the other.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory_report/fleet_machine_source.h"
#include "inventory_report/fleet_machines.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"
#include "namespace_model/streamed_fleet.h"
#include "report/report.h"
#include "tests/support/fleet_fixture.h"
#include "tests/support/temp_dir.h"
#include "writer/text_writer.h"

namespace {

using NCimreport::TReaderCalls;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

std::string Render(const PCIMNamespace& cimNamespace) {
  TTempDir directory;
  TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  {
    TReport report(cimNamespace, context, "/opt/root");
    TTextWriter writer;
    report.Write(&writer, context);
  }
  return ReadFile(directory / "report.txt");
}

// Namespace files held in memory, read from any thread: the files named in `gone` cannot be read
// once they have been read `readsBeforeGone` times, and `replaced` gives another text from the
// second reading on.
class TSharedFiles {
 public:
  std::map<std::string, std::string> texts;
  std::set<std::string> gone;
  int readsBeforeGone = 0;
  std::map<std::string, std::string> replaced;

  NCimreport::TNamespaceReader Reader() {
    return [this](const std::string& file) {
      int reading = 0;
      {
        const std::lock_guard<std::mutex> lock(guard);
        reading = ++reads[file];
      }
      if (gone.count(file) != 0 && reading > readsBeforeGone) {
        throw NCimreport::TNamespaceFileError(file + ": cannot open file: gone");
      }
      const auto other = replaced.find(file);
      const std::string& text = other != replaced.end() && reading > 1 ? other->second : texts.at(file);
      return NCimreport::ParseNamespaceText(text, file);
    };
  }

  int Reads(const std::string& file) {
    const std::lock_guard<std::mutex> lock(guard);
    return reads[file];
  }

 private:
  std::mutex guard;
  std::map<std::string, int> reads;
};

// count machines made from the fixture machine, host-100 on, in files m100.json on.
std::vector<std::string> Fleet(TSharedFiles& files, std::size_t count) {
  const std::string fixture = NFleetFixture::FixtureNamespaceText();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    names.push_back("m" + std::to_string(100 + i) + ".json");
    files.texts[names.back()] = NFleetFixture::MachineVariant(
        fixture, {"host-" + std::to_string(100 + i), "FX-" + std::to_string(i % 3), (8 + i) << 30, (256 + i) << 30});
  }
  return names;
}

// The text with the disks' model declared a number: no merge can join it with the fixture's.
std::string ModelAsNumber(const std::string& text) {
  nlohmann::json cimNamespace = nlohmann::json::parse(text);
  for (nlohmann::json& cimClass : cimNamespace["classes"]) {
    if (cimClass["name"] != "CIM_DiskDrive") continue;
    for (nlohmann::json& property : cimClass["properties"]) {
      if (property["name"] == "Model") property["type"] = "uint64";
    }
  }
  for (nlohmann::json& instance : cimNamespace["instances"]) {
    if (instance["class"] == "CIM_DiskDrive") instance["properties"].erase("Model");
  }
  return cimNamespace.dump(1);
}

// The same text with the disks' firmware not yet known: a machine of another version.
std::string EarlierVersion(const std::string& text) {
  nlohmann::json cimNamespace = nlohmann::json::parse(text);
  for (nlohmann::json& cimClass : cimNamespace["classes"]) {
    if (cimClass["name"] != "CIM_DiskDrive") continue;
    nlohmann::json& properties = cimClass["properties"];
    for (auto at = properties.begin(); at != properties.end();) {
      at = (*at)["name"] == "FirmwareRevision" ? properties.erase(at) : at + 1;
    }
  }
  for (nlohmann::json& instance : cimNamespace["instances"]) {
    if (instance["class"] == "CIM_DiskDrive") instance["properties"].erase("FirmwareRevision");
  }
  return cimNamespace.dump(1);
}

std::string WholeReport(TSharedFiles& files, const std::vector<std::string>& names) {
  std::vector<NCimreport::TNamespaceSource> sources;
  for (const std::string& name : names) sources.push_back({name, NCimreport::ParseNamespaceText(files.texts.at(name), name)});
  return Render(NCimreport::MergeNamespaces(sources));
}

// Two machines, many (more than the files read ahead), and many with machines of another
// version first, in the middle and last, which make the classes change while files are read ahead.
TEST(StreamedFleetReadAhead, IsTheReportOfTheWholeMerge) {
  struct TCase {
    std::size_t machines;
    std::vector<std::size_t> earlier;  // the machines of another version
  };
  for (const TCase& fleet : {TCase{2, {}}, TCase{3, {1}}, TCase{40, {}}, TCase{40, {0, 17, 39}}, TCase{25, {12}}}) {
    TSharedFiles files;
    const std::vector<std::string> names = Fleet(files, fleet.machines);
    for (std::size_t at : fleet.earlier) files.texts[names[at]] = EarlierVersion(files.texts[names[at]]);
    const std::string whole = WholeReport(files, names);
    EXPECT_EQ(Render(NCimreport::LoadStreamedFleet(names, files.Reader(), TReaderCalls::Concurrent)), whole)
        << fleet.machines << " machines";
  }
}

// The text with its first file system nearly full: a value that needs a person, which the
// summaries keep whole.
std::string FileSystemNearlyFull(const std::string& text) {
  nlohmann::json cimNamespace = nlohmann::json::parse(text);
  for (nlohmann::json& instance : cimNamespace["instances"]) {
    if (instance["class"] != "CIM_FileSystem") continue;
    instance["properties"]["UsedPercent"] = 97;
    return cimNamespace.dump(1);
  }
  throw std::runtime_error("the fixture namespace has no file system");
}

// Machines whose values need a person, first, among and after those read ahead: their summaries
// are worked out on the workers, under the conditions of class objects the files share.
TEST(StreamedFleetReadAhead, KeepsWhatNeedsAPersonAsTheWholeMergeDoes) {
  TSharedFiles files;
  const std::vector<std::string> names = Fleet(files, 30);
  const std::string calm = WholeReport(files, names);
  for (std::size_t at : {0, 14, 29}) files.texts[names[at]] = FileSystemNearlyFull(files.texts[names[at]]);
  const std::string whole = WholeReport(files, names);
  ASSERT_NE(whole, calm);
  EXPECT_EQ(Render(NCimreport::LoadStreamedFleet(names, files.Reader(), TReaderCalls::Concurrent)), whole);
}

// What a fleet of faults throws read ahead is what it throws read one file at a time: the first
// unreadable file in their order, a file that no merge can join once every file is read.
TEST(StreamedFleetReadAhead, ThrowsTheFaultOfTheFilesInTheirOrder) {
  struct TCase {
    std::vector<std::size_t> unreadable;
    std::vector<std::size_t> disagreeing;
    const char* expected;
  };
  const std::vector<TCase> cases = {
      {{5, 20}, {}, "m105.json: cannot open file: gone"},
      {{29}, {}, "m129.json: cannot open file: gone"},
      {{22}, {3}, "m122.json: cannot open file: gone"},
  };
  for (const TCase& fleet : cases) {
    for (const TReaderCalls calls : {TReaderCalls::OneAtATime, TReaderCalls::Concurrent}) {
      TSharedFiles files;
      const std::vector<std::string> names = Fleet(files, 30);
      for (std::size_t at : fleet.unreadable) files.gone.insert(names[at]);
      for (std::size_t at : fleet.disagreeing) files.texts[names[at]] = ModelAsNumber(files.texts[names[at]]);
      try {
        Render(NCimreport::LoadStreamedFleet(names, files.Reader(), calls));
        ADD_FAILURE() << fleet.expected << ": nothing thrown";
      } catch (const NCimreport::TNamespaceFileError& error) {
        EXPECT_EQ(std::string(error.what()), fleet.expected) << (calls == TReaderCalls::Concurrent ? "ahead" : "one");
      }
    }
  }
  // A disagreement alone is told as the whole merge tells it.
  for (const TReaderCalls calls : {TReaderCalls::OneAtATime, TReaderCalls::Concurrent}) {
    TSharedFiles files;
    const std::vector<std::string> names = Fleet(files, 30);
    files.texts[names[3]] = ModelAsNumber(files.texts[names[3]]);
    files.texts[names[12]] = ModelAsNumber(files.texts[names[12]]);
    std::string whole;
    try {
      WholeReport(files, names);
    } catch (const NCimreport::TNamespaceFileError& error) {
      whole = error.what();
    }
    ASSERT_FALSE(whole.empty());
    try {
      Render(NCimreport::LoadStreamedFleet(names, files.Reader(), calls));
      ADD_FAILURE() << "nothing thrown";
    } catch (const NCimreport::TNamespaceFileError& error) {
      EXPECT_EQ(std::string(error.what()), whole);
    }
  }
}

// A file gone or replaced between its readings fails when its machine is asked for, the
// machines before it written, whatever was read ahead.
TEST(StreamedFleetReadAhead, AFileChangedOrGoneBetweenTheReadingsFailsAtItsMachine) {
  TSharedFiles files;
  const std::vector<std::string> names = Fleet(files, 12);
  files.replaced[names[7]] = files.texts.at(names[2]);
  files.gone.insert(names[9]);
  files.readsBeforeGone = 1;
  const PCIMNamespace fleet = NCimreport::LoadStreamedFleet(names, files.Reader(), TReaderCalls::Concurrent);
  const auto* machines = dynamic_cast<const NReportDriver::IFleetMachineSource*>(fleet.get());
  ASSERT_NE(machines, nullptr);
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string machine = "host-" + std::to_string(100 + i);
    EXPECT_EQ(NReportDriver::FleetMachineNames(machines->LoadMachine(machine)), std::vector<std::string>{machine});
  }
  try {
    machines->LoadMachine("host-107");
    ADD_FAILURE() << "host-107 was read";
  } catch (const NCimreport::TNamespaceFileError& error) {
    EXPECT_STREQ(error.what(), "m107.json: changed while the fleet report was written");
  }
  EXPECT_EQ(NReportDriver::FleetMachineNames(machines->LoadMachine("host-108")), std::vector<std::string>{"host-108"});
  EXPECT_THROW(machines->LoadMachine("host-109"), NCimreport::TNamespaceFileError);
  // Asked for again, before the ones asked for already: read anew.
  EXPECT_EQ(NReportDriver::FleetMachineNames(machines->LoadMachine("host-101")), std::vector<std::string>{"host-101"});
  EXPECT_EQ(NReportDriver::FleetMachineNames(machines->LoadMachine("host-111")), std::vector<std::string>{"host-111"});
  EXPECT_GE(files.Reads(names[1]), 3);
  // The whole report fails at the changed file.
  TSharedFiles again;
  again.texts = files.texts;
  again.replaced = files.replaced;
  try {
    Render(NCimreport::LoadStreamedFleet(names, again.Reader(), TReaderCalls::Concurrent));
    ADD_FAILURE() << "the report was written";
  } catch (const NCimreport::TNamespaceFileError& error) {
    EXPECT_STREQ(error.what(), "m107.json: changed while the fleet report was written");
  }
}

}  // namespace
