// Whole runs of cimreport --format json: the export read back against the text report, a
// golden file, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/golden_file.h"
#include "support/temp_dir.h"
#include "tests/cli/program_run.h"

namespace {

using TJson = nlohmann::ordered_json;

const std::string kFixtures = CIMREPORT_SOURCE_DIR "/tests/fixtures/";

// A row of a table as the text report shows it, with the headings it stands under.
struct TShownRow {
  std::string section;
  std::string subsection;
  std::string machine;  // of the last "Machine NAME" heading; empty before one
  std::vector<std::string> cells;
  std::vector<std::string> columns;  // the header row's labels, for a table that has one
};

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "| a   |b    |" gives "a", "b": every cell ends with " |".
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 2;
  for (std::size_t end = line.find(" |", start); end != std::string::npos; end = line.find(" |", start)) {
    cells.push_back(Trimmed(line.substr(start, end - start)));
    start = end + 2;
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The data rows of every table of a text report laid out wide enough that no cell wraps but the
// lines a value has of its own: a line whose first cell is blank continues the row above it.
std::vector<TShownRow> ShownRows(const std::string& report) {
  const std::vector<std::string> lines = Lines(report);
  std::vector<TShownRow> rows;
  std::string section, subsection, machine;
  bool inTable = false;
  std::size_t tableStart = 0;
  std::vector<std::string> columns;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i + 1 < lines.size() && lines[i + 1].rfind("==", 0) == 0) {
      section = Trimmed(line);
      subsection.clear();
      if (section.rfind("Machine ", 0) == 0) machine = section.substr(8);
    } else if (line.rfind("+", 0) == 0) {
      inTable = !inTable;
      tableStart = rows.size();
      columns.clear();
    } else if (inTable && line.rfind("|-", 0) == 0) {
      // The rows above the rule name the columns.
      for (std::size_t r = tableStart; r < rows.size(); ++r) columns = rows[r].cells;
      rows.resize(tableStart);
    } else if (inTable && line.rfind("| ", 0) == 0) {
      std::vector<std::string> cells = Cells(line);
      if (rows.size() > tableStart && !cells.empty() && cells.front().empty()) {
        for (std::size_t c = 0; c < cells.size() && c < rows.back().cells.size(); ++c) {
          if (!cells[c].empty()) rows.back().cells[c] += (rows.back().cells[c].empty() ? "" : "\n") + cells[c];
        }
      } else {
        rows.push_back({section, subsection, machine, std::move(cells), columns});
      }
    } else if (!inTable && line.rfind("  ", 0) == 0 && !Trimmed(line).empty()) {
      subsection = Trimmed(line);
    }
  }
  return rows;
}

std::vector<TJson> Records(const std::string& lines) {
  std::vector<TJson> records;
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "a record without its line end";
    records.push_back(TJson::parse(lines.substr(start, end - start)));
    start = end == std::string::npos ? lines.size() : end + 1;
  }
  return records;
}

std::string SaveFixture(const TTempDir& directory, const std::string& tree) {
  const TProgramRun run =
      RunProgram(directory, {"-q", "-r", kFixtures + tree, "--save-namespace", directory / (tree + ".json")});
  EXPECT_EQ(run.status, 0) << run.err;
  return directory / (tree + ".json");
}

class JsonExport : public testing::Test {
 protected:
  TTempDir directory;
};

// A machine that could not be collected, as the playbook saves it.
const char kUnreachable[] = R"({"classes": [
   {"name": "CIM_ComputerSystem", "properties": [{"name": "Name", "type": "string", "key": true}]},
   {"name": "CIM_InventoryFailure", "properties": [{"name": "Reason", "type": "string"}]}],
 "instances": [
   {"class": "CIM_ComputerSystem", "properties": {"Name": "web3"}},
   {"class": "CIM_InventoryFailure", "properties": {"Reason": "unreachable: no route to host"}}]})";

// Every row of every table of the fleet's text report, the fleet table and each machine's
// sections, is a record of the export with the same values, headings and machine: of a server,
// a laptop and a host that could not be reached.
TEST_F(JsonExport, HoldsEveryRowOfTheTextReportOfAFleet) {
  const std::string server = SaveFixture(directory, "server");
  const std::string laptop = SaveFixture(directory, "laptop");
  const std::string unreachable = directory / "web3.json";
  std::ofstream(unreachable) << kUnreachable;
  const std::vector<std::string> fleet = {"-q", "-n", server, "-n", laptop, "-n", unreachable, "-o", "fleet"};
  std::vector<std::string> arguments = fleet;
  arguments.insert(arguments.end(), {"-w", "10000"});
  const TProgramRun text = RunProgram(directory, arguments);
  ASSERT_EQ(text.status, 0) << text.err;
  arguments = fleet;
  arguments.insert(arguments.end(), {"--format", "json"});
  const TProgramRun json = RunProgram(directory, arguments);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, "");

  const std::vector<TShownRow> rows = ShownRows(ReadFile(directory / "fleet.txt"));
  const std::vector<TJson> records = Records(ReadFile(directory / "fleet.jsonl"));
  ASSERT_GT(rows.size(), 200u);  // both machines' sections, not only the fleet table
  ASSERT_EQ(records.size(), rows.size());
  std::size_t fleetRows = 0;
  std::size_t attentionRows = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TShownRow& row = rows[i];
    const TJson& record = records[i];
    SCOPED_TRACE("row " + std::to_string(i) + ": " + record.dump());
    EXPECT_EQ(record.at("section"), row.section);
    EXPECT_EQ(record.value("subsection", std::string()), row.subsection);
    EXPECT_EQ(record.value("machine", std::string()), row.machine);
    std::vector<std::string> values, names;
    for (const auto& [name, value] : record.at("columns").items()) {
      names.push_back(name);
      values.push_back(value.get<std::string>());
    }
    EXPECT_EQ(values, row.cells);
    if (!row.columns.empty()) {
      EXPECT_EQ(names, row.columns);
    }
    // A raw value stands beside a column of its row.
    if (record.contains("raw")) {
      for (const auto& entry : record.at("raw").items()) EXPECT_TRUE(record.at("columns").contains(entry.key()));
    }
    if (row.machine.empty() && row.columns.size() > 1 && row.columns[0] == "Machine") {
      ++(row.columns[1] == "Attention" ? attentionRows : fleetRows);
    }
  }
  EXPECT_EQ(fleetRows, 3u);
  // The server's findings and the laptop's, each under its machine's name.
  EXPECT_EQ(attentionRows, 8u);
  const TJson& unreachableRow = records.at(2);
  EXPECT_EQ(unreachableRow.at("columns").at("Machine"), "web3");
  EXPECT_EQ(unreachableRow.at("columns").at("Note"), "not collected: unreachable: no route to host");
}

// The values themselves stand beside the shown ones, as JSON types.
TEST_F(JsonExport, GivesTheRawValueBesideTheShownOne) {
  const TProgramRun run = RunProgram(directory, {"-q", "-r", kFixtures + "server", "--format", "json", "-o", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::optional<TJson> uptime, disk;
  for (const TJson& record : Records(run.out)) {
    EXPECT_EQ(record.value("machine", std::string()), "db01");
    if (record.value("property", std::string()) == "UptimeSeconds") uptime = record;
    if (!disk && record.value("class", std::string()) == "CIM_DiskDrive") disk = record;
  }
  ASSERT_TRUE(uptime);
  EXPECT_EQ(uptime->at("columns"), TJson::parse(R"({"Name":"Uptime","Value":"10 days"})"));
  EXPECT_EQ(uptime->at("raw"), TJson::parse(R"({"Value":864000})"));
  ASSERT_TRUE(disk);
  ASSERT_TRUE(disk->contains("raw")) << disk->dump();
  for (const auto& [name, value] : disk->at("raw").items()) {
    if (value.is_number()) return;
  }
  ADD_FAILURE() << "no number among the disk's raw values: " << disk->dump();
}

TEST_F(JsonExport, ServerMatchesTheGoldenFile) {
  const TProgramRun run = RunProgram(directory, {"-q", "-r", kFixtures + "server", "--format", "json", "-o", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string expected = GoldenText("json_server_report.jsonl", run.out);
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  // Record by record, so that a difference shows its line and no more.
  const std::vector<std::string> expectedLines = Lines(expected);
  const std::vector<std::string> actualLines = Lines(run.out);
  for (std::size_t i = 0; i < expectedLines.size() && i < actualLines.size(); ++i) {
    ASSERT_EQ(expectedLines[i], actualLines[i]) << "line " << i + 1;
  }
  EXPECT_EQ(expectedLines.size(), actualLines.size());
}

// The report's name takes the format's suffix, and the line on standard error names it.
TEST_F(JsonExport, WritesNameDotJsonl) {
  const std::string server = SaveFixture(directory, "server");
  const TProgramRun run = RunProgram(directory, {"-n", server, "--format=json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "cimreport: wrote " + std::filesystem::canonical(directory.path).string() + "/server.jsonl\n");
  EXPECT_EQ(ReadFile(directory / "server.jsonl"), RunProgram(directory, {"-n", server, "--format", "json", "-o", "-"}).out);
  EXPECT_FALSE(std::filesystem::exists(directory / "server.txt"));
}

struct TRefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string message;  // the whole of standard error
};

class JsonExportRefusal : public testing::TestWithParam<TRefusalCase> {};

TEST_P(JsonExportRefusal, SaysWhyInOneLineAndWritesNothing) {
  TTempDir directory;
  std::vector<std::string> arguments = {"-n", CIMREPORT_SOURCE_DIR "/examples/server.json"};
  for (const std::string& argument : GetParam().arguments) arguments.push_back(argument);
  const TProgramRun run = RunProgram(directory, arguments);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.err.substr(0, GetParam().message.size()), GetParam().message);
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_TRUE(directory.Names().empty());
}

const std::string kUnknown = "cimreport: unknown format '";

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonExportRefusal,
    testing::Values(
        TRefusalCase{"UnknownFormat", {"--format", "xml"}, 2,
                     "cimreport: unknown format 'xml' of --format: give text or json (see cimreport --help)\n"},
        TRefusalCase{"FormatNamesAreExact", {"--format", "JSON"}, 2, kUnknown + "JSON' of --format"},
        TRefusalCase{"FormatGivenTwice", {"--format", "json", "--format", "text"}, 2,
                     "cimreport: option --format is given twice"},
        TRefusalCase{"EmptyFormat", {"--format="}, 2, "cimreport: option --format needs a non-empty value"},
        // --plugin wins over the format's library, and the format names the factory looked up.
        TRefusalCase{"PlugInWithoutTheFormatsFactory",
                     {"--format", "json", "--plugin", CIMREPORT_BIN_DIR "/libtext.so"}, 1,
                     "cimreport: plug-in " CIMREPORT_BIN_DIR "/libtext.so has no json_CreateINamespaceConsumer"},
        TRefusalCase{"TextFromTheExportPlugIn", {"--plugin", CIMREPORT_BIN_DIR "/libjson.so"}, 1,
                     "cimreport: plug-in " CIMREPORT_BIN_DIR "/libjson.so has no text_CreateINamespaceConsumer"}),
    [](const testing::TestParamInfo<TRefusalCase>& testCase) { return std::string(testCase.param.name); });

// A library given with --plugin that writes the other format says which; one that writes none
// says only what the loader said.
TEST(JsonExportRefusal, APlugInOfTheOtherFormatSaysWhichItWrites) {
  TTempDir directory;
  const std::string example = CIMREPORT_SOURCE_DIR "/examples/server.json";
  const std::string ending = "; it writes --format ";
  TProgramRun run = RunProgram(directory, {"-n", example, "--plugin", CIMREPORT_BIN_DIR "/libjson.so"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(": undefined symbol: text_CreateINamespaceConsumer" + ending + "json\n"), std::string::npos)
      << run.err;
  run = RunProgram(directory, {"-n", example, "--format", "json", "--plugin", CIMREPORT_BIN_DIR "/libtext.so"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(": undefined symbol: json_CreateINamespaceConsumer" + ending + "text\n"), std::string::npos)
      << run.err;
  run = RunProgram(directory, {"-n", example, "--plugin", CIMREPORT_BIN_DIR "/libnxacore.so"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find(ending), std::string::npos) << run.err;
  EXPECT_TRUE(directory.Names().empty());
}

}  // namespace
