// The report of compared inventories: each changed value, written as a change record, shown as the
// inventory report shows it.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "namespace_model/change_namespace.h"
#include "namespace_model/namespace_file_types.h"
#include "report/report.h"
#include "tests/support/temp_dir.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The cases below fill this struct by position, so a field added or moved here shifts the values
// in each of them.
struct TValueCase {
  const char* name;
  std::string className;
  std::string section;  // the inventory report's title of the class, else the record's title
  std::string property;
  std::string type;  // as the namespace file names it
  std::string unit;
  // The vector serves as an optional value: empty means that there was no old value, which the
  // report shows as "(none)". Only the first element is used.
  std::vector<std::string> oldTexts;
  std::string oldShown;  // the cell's text, the first line of it
  std::string newText;
  std::string newShown;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// TValueCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TValueCase& valueCase, std::ostream* stream) { *stream << valueCase.name; }

// A change namespace of the one change, each value given as its exact text.
NORXNXA20::PCIMNamespace OneChange(const TValueCase& valueCase) {
  NCimreport::TInventoryChange change;
  change.kind = NCimreport::TInventoryChange::TKind::Changed;
  change.className = valueCase.className;
  // The title is the same for every case, while the CIM_PhysicalMemory case expects "Memory
  // modules". That shows the report preferring its own title for a class it knows and falling back
  // to this one for CIM_Thing.
  change.classTitle = "Things";
  // RowCells finds the row by this name, so it must match the one the test passes.
  change.instances = {"thing0"};
  change.property = valueCase.property;
  change.propertyLabel = "The value";
  change.unit = valueCase.unit;
  // A misspelt type name in a case throws here, so the case fails instead of being tested with the
  // wrong type.
  if (!NCimreport::ParseFileTypeName(valueCase.type, change.type)) throw std::invalid_argument(valueCase.type);
  // Both values are given as strings whatever the type, which is what lets a uint64 property hold
  // "lots".
  if (!valueCase.oldTexts.empty()) change.oldValue = TCIMValue::String(valueCase.oldTexts.front());
  change.newValue = TCIMValue::String(valueCase.newText);
  NCimreport::TInventoryDiff diff;
  diff.sections.push_back({valueCase.className, "Things", 0, 0, 1});
  diff.changes.push_back(change);
  return NCimreport::MakeChangeNamespace(diff, "a.json", "b.json", false);
}

std::string Render(const NORXNXA20::PCIMNamespace& cimNamespace, const TTempDir& directory) {
  const TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  {
    // The inner block ends the writer's life before the file is read, since the writer publishes
    // the report when it is destroyed. The file name is passed without its suffix, and the writer
    // adds ".txt".
    TReport report(cimNamespace, context, "/opt/root");
    TTextWriter writer;
    report.Write(&writer, context);
  }
  return ReadFile(directory / "report.txt");
}

// The cells of the report's row that names the instance, blanks around each trimmed.
std::vector<std::string> RowCells(const std::string& report, const std::string& instance) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    // The bar before the name and the blank after it keep "thing0" from matching "thing01". Only
    // the first such line is read, so the continuation lines of a wrapped cell are not seen.
    if (line.find("|" + instance + " ") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::istringstream parts(line);
    // The text before the leading bar counts as an empty cell, but nothing follows the closing
    // one: "|a|b|" gives "", "a" and "b". Six columns therefore make seven cells.
    for (std::string cell; std::getline(parts, cell, '|');) {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
  }
  // Without a matching row the result is empty, and the size check in the test stops it before any
  // cell is indexed.
  return {};
}

class ChangeReportValue : public testing::TestWithParam<TValueCase> {};

TEST_P(ChangeReportValue, ShowsTheOldAndTheNewValueInTheirUnit) {
  TTempDir directory;
  const std::vector<std::string> cells = RowCells(Render(OneChange(GetParam()), directory), "thing0");
  // "", section, instance, change, property, old value, new value.
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[1], GetParam().section);
  EXPECT_EQ(cells[3], "changed");
  EXPECT_EQ(cells[4], "The value");
  EXPECT_EQ(cells[5], GetParam().oldShown);
  EXPECT_EQ(cells[6], GetParam().newShown);
}

// The numbers sit on the edges of the formats. 1610612736 is 1.5 times 1024^3, and 1023 stays in
// bytes where 1024 becomes 1 KiB. 273900 seconds are 259200 (3 days), 14400 (4 h) and 300 (5 min).
// The offset +060 is in minutes, so 01:55:57 becomes 00:55:57 UTC. A memory speed keeps its unit
// at 3200 MT/s, while a clock of 2400 MHz turns into 2.4 GHz.
INSTANTIATE_TEST_SUITE_P(
    Values, ChangeReportValue,
    testing::Values(
        TValueCase{"Bytes", "CIM_Thing", "Things", "Size", "uint64", "byte", {"0"}, "0 B", "1610612736",
                   "1.5 GiB (1,610,612,736 bytes)"},
        TValueCase{"Megahertz", "CIM_Thing", "Things", "Clock", "uint64", "hertz * 10^6", {"800"}, "800 MHz", "2400", "2.4 GHz"},
        TValueCase{"ModuleSpeedInTransfers", "CIM_PhysicalMemory", "Memory modules", "Speed", "uint64", "hertz * 10^6", {"2666"},
                   "2666 MT/s", "3200", "3200 MT/s"},
        TValueCase{"UnitOfASavedNamespaceWithoutQualifier", "CIM_DiskDrive", "Disk drives", "Size", "uint64", "", {"1023"}, "1023 B",
                   "1024", "1 KiB (1,024 bytes)"},
        TValueCase{"Duration", "CIM_Thing", "Things", "Up", "uint64", "second", {"59"}, "59 s", "273900", "3 days 4 h 5 min"},
        TValueCase{"DateTime", "CIM_Thing", "Things", "When", "datetime", "", {"20261224015557.000000+000"},
                   "2026-12-24 01:55:57 UTC", "20261224015557.000000+060", "2026-12-24 00:55:57 UTC"},
        TValueCase{"Boolean", "CIM_Thing", "Things", "Online", "boolean", "", {"false"}, "no", "true", "yes"},
        TValueCase{"NotANumberStaysText", "CIM_Thing", "Things", "Size", "uint64", "byte", {"12"}, "12 B", "lots", "lots"},
        TValueCase{"AbsentValue", "CIM_Thing", "Things", "Serial", "string", "", {}, "(none)", "S1", "S1"},
        TValueCase{"ControlCharactersEscaped", "CIM_Thing", "Things", "Serial", "string", "", {"a\x01z"}, "a\\x01z", "b", "b"},
        // Only a value of eleven fields is a sample, regrouped as the collection's table shows it.
        TValueCase{"CollectionSampleRegrouped", "CIM_DataCollection", "Data collection", "LoadAverage1Minute", "string", "",
                   {"14,:40,:00 UTC,1.25,,,,,,,"}, "14:40:00 UTC = 1.25", "14,:45,:00 UTC,2.50,,,,,,,",
                   "14:45:00 UTC = 2.50"},
        TValueCase{"CollectedListIsNoSample", "CIM_DataCollection", "Data collection", "Sources", "string", "",
                   {"/proc,/sys"}, "/proc,/sys", "/proc,/sys,/etc/os-release", "/proc,/sys,/etc/os-release"}),
    [](const testing::TestParamInfo<TValueCase>& valueCase) { return std::string(valueCase.param.name); });

}  // namespace
