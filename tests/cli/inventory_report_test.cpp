// Whole reports of a collected machine: the fixture tree against its expected report, the
// namespace file round trip, and this machine's own report.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/golden_file.h"
#include "support/temp_dir.h"
#include "text_rules/utf8.h"

namespace {

const std::string program = CIMREPORT_BIN_DIR "/cimreport";

// Runs cimreport with the arguments in directory; returns its exit status.
int RunCimreport(const TTempDir& directory, const std::string& arguments) {
  const std::string command = "cd '" + directory.path.string() + "' && '" + program + "' " + arguments + " 2>stderr";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The two texts, with spaces made visible and line by line, where they first differ.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, x));
    const bool moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) return "texts are equal line by line (line ends differ)";
    if (!moreA || !moreB || x != y) {
      std::replace(x.begin(), x.end(), ' ', '.');
      std::replace(y.begin(), y.end(), ' ', '.');
      return "line " + std::to_string(line) + "\nexpected: " + (moreA ? x : "<end>") + "\nactual:   " + (moreB ? y : "<end>");
    }
  }
}

struct TFixtureMachine {
  const char* name;
  const char* tree;    // under tests/fixtures
  const char* golden;  // under tests/golden
};

void PrintTo(const TFixtureMachine& machine, std::ostream* stream) { *stream << machine.name; }

const TFixtureMachine kFixtureMachines[] = {
    {"Workstation", "sysroot", "inventory_fixture_report.txt"},
    {"Server", "server", "inventory_server_report.txt"},
    {"Laptop", "laptop", "inventory_laptop_report.txt"},
    {"Arm64VirtualMachine", "arm64", "inventory_arm64_report.txt"},
    // Root on NFS, every block device empty, an array that did not assemble.
    {"DisklessNode", "netboot", "inventory_netboot_report.txt"},
};

class InventoryReport : public testing::TestWithParam<TFixtureMachine> {
 protected:
  std::string Tree() const { return std::string(CIMREPORT_SOURCE_DIR "/tests/fixtures/") + GetParam().tree; }
};

TEST_P(InventoryReport, FixtureMachineGivesTheExpectedReport) {
  TTempDir directory;
  ASSERT_EQ(RunCimreport(directory, "--root '" + Tree() + "' --output fixture"), 0) << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "fixture.txt");
  const std::string expected = GoldenText(GetParam().golden, actual);
  EXPECT_TRUE(actual == expected) << FirstDifference(expected, actual);

  // A second rendering of the same machine is the same bytes.
  ASSERT_EQ(RunCimreport(directory, "--root '" + Tree() + "' --output again"), 0);
  EXPECT_TRUE(ReadFile(directory / "again.txt") == actual);
}

TEST_P(InventoryReport, SavedNamespaceRendersTheSameBytesElsewhere) {
  TTempDir directory;
  ASSERT_EQ(RunCimreport(directory, "--root '" + Tree() + "' --output direct"), 0);
  // Saving alone writes the namespace file and no report.
  ASSERT_EQ(RunCimreport(directory, "--root '" + Tree() + "' --save-namespace machine.json"), 0)
      << ReadFile(directory / "stderr");
  EXPECT_FALSE(std::filesystem::exists(directory / "inventory.txt"));
  ASSERT_EQ(RunCimreport(directory, "--namespace machine.json --output rendered"), 0) << ReadFile(directory / "stderr");
  const std::string direct = ReadFile(directory / "direct.txt");
  const std::string rendered = ReadFile(directory / "rendered.txt");
  EXPECT_TRUE(rendered == direct) << FirstDifference(direct, rendered);
}

INSTANTIATE_TEST_SUITE_P(Machines, InventoryReport, testing::ValuesIn(kFixtureMachines),
                         [](const testing::TestParamInfo<TFixtureMachine>& param) { return std::string(param.param.name); });

// A fixture machine laid out on a page narrower than the format's 200.
struct TPageOfMachine {
  TFixtureMachine machine;
  int width;
};

void PrintTo(const TPageOfMachine& page, std::ostream* stream) { *stream << page.machine.name << page.width; }

class InventoryReportPage : public testing::TestWithParam<TPageOfMachine> {};

// The golden of the 200-column report with the width before ".txt".
std::string PageGolden(const TPageOfMachine& page) {
  std::string name = page.machine.golden;
  return name.insert(name.size() - 4, "_" + std::to_string(page.width));
}

TEST_P(InventoryReportPage, FixtureMachineFitsItsPage) {
  const TPageOfMachine& page = GetParam();
  TTempDir directory;
  const std::string tree = std::string(CIMREPORT_SOURCE_DIR "/tests/fixtures/") + page.machine.tree;
  ASSERT_EQ(RunCimreport(directory, "--root '" + tree + "' --width " + std::to_string(page.width) + " --output fixture"), 0)
      << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "fixture.txt");
  const std::string expected = GoldenText(PageGolden(page), actual);
  EXPECT_TRUE(actual == expected) << FirstDifference(expected, actual);
  // Nothing stands beyond the border on a screen of the page's width and its frame.
  std::istringstream lines(actual);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(NUtf8::Columns(line), static_cast<std::size_t>(page.width + 2)) << "line " << number << ": " << line;
  }
}

std::vector<TPageOfMachine> PagesOfMachines() {
  std::vector<TPageOfMachine> pages;
  for (const int width : {80, 120}) {
    for (const TFixtureMachine& machine : kFixtureMachines) pages.push_back({machine, width});
  }
  return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, InventoryReportPage, testing::ValuesIn(PagesOfMachines()),
                         [](const testing::TestParamInfo<TPageOfMachine>& param) {
                           return std::string(param.param.machine.name) + std::to_string(param.param.width);
                         });

// The quick look: the machine at a glance and what needs attention, on a screen of 120 columns
// in fewer than 30 lines besides one a finding (the fixture server has five problems; a typical
// one has none or a few).
TEST(InventoryReport, BriefIsTheGlanceAndWhatNeedsAttention) {
  TTempDir directory;
  const std::string tree = CIMREPORT_SOURCE_DIR "/tests/fixtures/server";
  ASSERT_EQ(RunCimreport(directory, "--root '" + tree + "' --brief -w 118 --output brief"), 0)
      << ReadFile(directory / "stderr");
  const std::string actual = ReadFile(directory / "brief.txt");
  const std::string expected = GoldenText("inventory_server_brief_120.txt", actual);
  EXPECT_TRUE(actual == expected) << FirstDifference(expected, actual);
  const std::size_t findings = actual.find("| Attention ");
  ASSERT_NE(findings, std::string::npos);
  const std::size_t rows = actual.find("|---", findings);
  const std::size_t end = actual.find("\n+---", rows);
  const auto findingLines = std::count(actual.begin() + static_cast<std::ptrdiff_t>(rows),
                                       actual.begin() + static_cast<std::ptrdiff_t>(end), '\n');
  EXPECT_EQ(findingLines, 5);
  EXPECT_LT(std::count(actual.begin(), actual.end(), '\n') - findingLines, 30);
}

// A report on standard output is as wide as the terminal that shows it: here one that only the
// environment tells of, standard output and standard error being files.
TEST(InventoryReport, StandardOutputTakesTheTerminalsColumns) {
  TTempDir directory;
  const std::string tree = CIMREPORT_SOURCE_DIR "/tests/fixtures/server";
  setenv("COLUMNS", "100", 1);
  const int status = RunCimreport(directory, "--root '" + tree + "' -o - >shown");
  unsetenv("COLUMNS");
  ASSERT_EQ(status, 0) << ReadFile(directory / "stderr");
  std::istringstream lines(ReadFile(directory / "shown"));
  std::size_t widest = 0;
  std::string border;
  for (std::string line; std::getline(lines, line);) {
    widest = std::max(widest, NUtf8::Columns(line));
    if (border.empty() && line.rfind("+-", 0) == 0) border = line;
  }
  EXPECT_EQ(widest, 100u);
  EXPECT_EQ(border, "+" + std::string(98, '-') + "+");
}

// The cells of one column of the first column table whose header row (the line above its rule)
// names it.
std::vector<std::string> ColumnCells(const std::string& report, const std::string& header) {
  std::istringstream lines(report);
  std::string line, previous;
  int column = -1;
  std::vector<std::string> cells;
  const auto fieldsOf = [](const std::string& text) {
    std::vector<std::string> fields;
    std::stringstream split(text);
    for (std::string field; std::getline(split, field, '|');) fields.push_back(field);
    return fields;
  };
  while (std::getline(lines, line)) {
    if (column < 0) {
      if (line.rfind("|-", 0) == 0) {
        const std::vector<std::string> names = fieldsOf(previous);
        for (size_t i = 0; i < names.size(); ++i) {
          if (std::regex_match(names[i], std::regex(" *" + header + " *"))) column = static_cast<int>(i);
        }
      }
      previous = line;
    } else if (line.rfind("+", 0) == 0) {
      break;
    } else if (line.rfind("| ", 0) == 0) {
      const std::vector<std::string> fields = fieldsOf(line);
      if (static_cast<int>(fields.size()) > column) {
        cells.push_back(std::regex_replace(fields[column], std::regex("^ +| +$"), ""));
      }
    }
  }
  return cells;
}

int OnlineProcessors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/devices/system/cpu")) {
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, std::regex("cpu[0-9]+"))) continue;
    const std::string online = ReadFile((entry.path() / "online").string());
    if (online.empty() || online[0] == '1') ++count;
  }
  return count;
}

TEST(InventoryReport, ThisMachineShowsItsProcessorsAndEveryBlockDevice) {
  TTempDir directory;
  // --all: block devices that hold nothing are shown too.
  ASSERT_EQ(RunCimreport(directory, "--all"), 0) << ReadFile(directory / "stderr");
  const std::string report = ReadFile(directory / "inventory.txt");

  int threads = 0;
  for (const std::string& cell : ColumnCells(report, "Threads")) threads += std::stoi(cell);
  EXPECT_EQ(threads, OnlineProcessors());

  const std::vector<std::string> disks = ColumnCells(report, "Device");
  for (const auto& entry : std::filesystem::directory_iterator("/sys/block")) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(disks.begin(), disks.end(), name), disks.end()) << name;
  }
}

}  // namespace
