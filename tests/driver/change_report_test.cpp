// The report of compared inventories: each changed value shown as the inventory report shows it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nxacore/cim_model.h"
#include "platform/report/change_record_names.h"
#include "report/report.h"
#include "tests/support/temp_dir.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using NORXNXA20::TNamespaceBuilder;
using TType = TCIMValue::TType;
namespace NRecord = NChangeRecords;

struct TValueCase {
  const char* name;
  std::string className;
  std::string section;  // the inventory report's title of the class, else the record's title
  std::string property;
  std::string type;  // as the namespace file names it
  std::string unit;
  std::vector<std::string> oldTexts;
  std::string oldShown;  // the cell's text, the first line of it
  std::string newText;
  std::string newShown;
};

void PrintTo(const TValueCase& valueCase, std::ostream* stream) { *stream << valueCase.name; }

TCIMValue Strings(const std::vector<std::string>& texts) {
  return TCIMValue::Array(TType::String, std::vector<TCIMValue>(texts.begin(), texts.end()));
}

// A change namespace of the one change.
NORXNXA20::PCIMNamespace OneChange(const TValueCase& change) {
  TNamespaceBuilder builder;
  builder.DefineClass(NRecord::ComparisonClass)
      .Property(NRecord::OldInventory, TType::String)
      .Property(NRecord::NewInventory, TType::String)
      .Property(NRecord::VolatileCompared, TType::Boolean);
  builder.DefineClass(NRecord::ChangeClass)
      .Key(NRecord::Number, TType::UnsignedInteger)
      .Property(NRecord::Change, TType::String)
      .Property(NRecord::ClassName, TType::String)
      .Property(NRecord::ClassTitle, TType::String)
      .Property(NRecord::Machine, TType::String)
      .Property(NRecord::Instance, TType::String, true)
      .Property(NRecord::PropertyName, TType::String)
      .Property(NRecord::PropertyLabel, TType::String)
      .Property(NRecord::ValueType, TType::String)
      .Property(NRecord::Unit, TType::String)
      .Property(NRecord::OldValue, TType::String, true)
      .Property(NRecord::NewValue, TType::String, true);
  builder.AddInstance(NRecord::ComparisonClass, {{NRecord::OldInventory, TCIMValue::String("a.json")},
                                                 {NRecord::NewInventory, TCIMValue::String("b.json")},
                                                 {NRecord::VolatileCompared, TCIMValue::Boolean(false)}});
  builder.AddInstance(NRecord::ChangeClass, {{NRecord::Number, TCIMValue::Unsigned(1)},
                                             {NRecord::Change, TCIMValue::String(NRecord::ChangeChanged)},
                                             {NRecord::ClassName, TCIMValue::String(change.className)},
                                             {NRecord::ClassTitle, TCIMValue::String("Things")},
                                             {NRecord::Machine, TCIMValue::String("")},
                                             {NRecord::Instance, Strings({"thing0"})},
                                             {NRecord::PropertyName, TCIMValue::String(change.property)},
                                             {NRecord::PropertyLabel, TCIMValue::String("The value")},
                                             {NRecord::ValueType, TCIMValue::String(change.type)},
                                             {NRecord::Unit, TCIMValue::String(change.unit)},
                                             {NRecord::OldValue, Strings(change.oldTexts)},
                                             {NRecord::NewValue, Strings({change.newText})}});
  return builder.Build();
}

std::string Render(const NORXNXA20::PCIMNamespace& cimNamespace, const TTempDir& directory) {
  const TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  {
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
    if (line.find("|" + instance + " ") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::istringstream parts(line);
    for (std::string cell; std::getline(parts, cell, '|');) {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
  }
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

INSTANTIATE_TEST_SUITE_P(
    Values, ChangeReportValue,
    testing::Values(
        TValueCase{"Bytes", "CIM_Thing", "Things", "Size", "uint64", "byte", {"0"}, "0 B", "1610612736", "1.5 GiB"},
        TValueCase{"Megahertz", "CIM_Thing", "Things", "Clock", "uint64", "hertz * 10^6", {"800"}, "800 MHz", "2400", "2.4 GHz"},
        TValueCase{"ModuleSpeedInTransfers", "CIM_PhysicalMemory", "Memory modules", "Speed", "uint64", "hertz * 10^6", {"2666"},
                   "2666 MT/s", "3200", "3200 MT/s"},
        TValueCase{"UnitOfASavedNamespaceWithoutQualifier", "CIM_DiskDrive", "Storage", "Size", "uint64", "", {"1023"}, "1023 B",
                   "1024", "1 KiB"},
        TValueCase{"Duration", "CIM_Thing", "Things", "Up", "uint64", "second", {"59"}, "59 s", "273900", "3 days 4 h 5 min"},
        TValueCase{"DateTime", "CIM_Thing", "Things", "When", "datetime", "", {"20261224015557.000000+000"},
                   "2026-12-24 01:55:57 UTC", "20261224015557.000000+060", "2026-12-24 00:55:57 UTC"},
        TValueCase{"Boolean", "CIM_Thing", "Things", "Online", "boolean", "", {"false"}, "no", "true", "yes"},
        TValueCase{"NotANumberStaysText", "CIM_Thing", "Things", "Size", "uint64", "byte", {"12"}, "12 B", "lots", "lots"},
        TValueCase{"AbsentValue", "CIM_Thing", "Things", "Serial", "string", "", {}, "(none)", "S1", "S1"},
        TValueCase{"ControlCharactersEscaped", "CIM_Thing", "Things", "Serial", "string", "", {"a\x01z"}, "a\\x01z", "b", "b"}),
    [](const testing::TestParamInfo<TValueCase>& valueCase) { return std::string(valueCase.param.name); });

}  // namespace
