// Every word of the fixture machines' text values stands whole on one line of their reports, so
// that grep finds it: the layout breaks values between words, never inside one.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "text_rules/terminal_text.h"
#include "inventory_report/report_definition.h"

namespace {

// Whether the report shows the class's property as its words: every property of a name/value
// class, the columns and the wrapped property of a column table. The firmware's date is shown
// rewritten ("2025-03-11" for "03/11/2025").
bool IsShown(const std::string& className, const std::string& property) {
  if (className == "CIM_ComputerSystem" && property == "BIOSReleaseDate") return false;
  const TClassDefinition* definition = TReportDefinition::BuiltIn().Find(className);
  if (definition == nullptr || definition->presentation == TPresentation::NameValue ||
      definition->presentation == TPresentation::Collection) {
    return true;
  }
  for (const TClassDefinition::TWrappedColumn& column : definition->wrapped) {
    if (column.property == property) return true;
  }
  for (const TColumnDefinition& column : definition->columns) {
    if (column.property == property && column.associationTarget.empty()) return true;
  }
  return false;
}

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The words of a value: split at blanks and after the separators a value may be broken behind.
std::vector<std::string> Words(const std::string& value) {
  std::vector<std::string> words;
  std::string word;
  for (char c : value) {
    if (c == ' ' || c == '|') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
    if (c == '/' || c == ',') {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

struct TMachine {
  const char* name;
  const char* report;     // under tests/golden
  const char* namespaceListing;
};

// Cases print as their names.
void PrintTo(const TMachine& machine, std::ostream* out) { *out << machine.name; }

class FixtureReportWords : public testing::TestWithParam<TMachine> {};

TEST_P(FixtureReportWords, EveryWordOfTheTextValuesIsOnOneLine) {
  const std::string golden = std::string(CIMREPORT_SOURCE_DIR) + "/tests/golden/";
  const std::vector<std::string> report = FileLines(golden + GetParam().report);
  ASSERT_FALSE(report.empty());
  std::size_t checked = 0;
  // The namespace listing heads each class with "class Name", and shows each property as
  // "Name (type) = value", arrays as "[a|b]".
  std::string className;
  for (const std::string& line : FileLines(golden + GetParam().namespaceListing)) {
    if (line.rfind("class ", 0) == 0) className = line.substr(6, line.find(' ', 6) - 6);
    for (const char* kind : {" (string) = ", " (string[]) = "}) {
      const std::size_t at = line.find(kind);
      if (at == std::string::npos) continue;
      const std::string property = line.substr(line.find_first_not_of(' '), at - line.find_first_not_of(' '));
      if (!IsShown(className, property)) continue;
      std::string value = line.substr(at + std::string(kind).size());
      if (value.size() >= 2 && value.front() == '[' && value.back() == ']') value = value.substr(1, value.size() - 2);
      for (const std::string& listed : Words(value)) {
        // The report shows the namespace's text with its backslashes escaped.
        const std::string word = NCoreText::EscapedText(listed, NCoreText::ReportValueRule());
        bool found = false;
        for (const std::string& reportLine : report) found = found || reportLine.find(word) != std::string::npos;
        EXPECT_TRUE(found) << "'" << word << "' of " << line;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 50u);  // the listing was read
}

INSTANTIATE_TEST_SUITE_P(
    Machines, FixtureReportWords,
    testing::Values(TMachine{"Workstation", "inventory_fixture_report.txt", "inventory_fixture_namespace.txt"},
                    TMachine{"Server", "inventory_server_report.txt", "inventory_server_namespace.txt"},
                    TMachine{"Laptop", "inventory_laptop_report.txt", "inventory_laptop_namespace.txt"},
                    TMachine{"Arm64VirtualMachine", "inventory_arm64_report.txt", "inventory_arm64_namespace.txt"}),
    [](const testing::TestParamInfo<TMachine>& param) { return std::string(param.param.name); });

}  // namespace
