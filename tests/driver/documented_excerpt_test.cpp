// The excerpt of the fixture machine's report in docs/report-definition.md is the report itself:
// each of its blocks (lines between blank lines) stands in the golden report as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadSourceFile(const std::string& path) {
  std::ifstream file(std::string(CIMREPORT_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The blocks of the first text block after the heading, each with its line ends.
std::vector<std::string> ExcerptBlocks(const std::string& document, const std::string& heading) {
  const std::size_t at = document.find(heading);
  if (at == std::string::npos) return {};
  const std::string open = "```text\n";
  const std::size_t begin = document.find(open, at);
  const std::size_t end = begin == std::string::npos ? begin : document.find("```", begin + open.size());
  if (end == std::string::npos) return {};
  std::vector<std::string> blocks;
  std::istringstream excerpt(document.substr(begin + open.size(), end - begin - open.size()));
  std::string block;
  for (std::string line; std::getline(excerpt, line);) {
    if (line.empty()) {
      if (!block.empty()) blocks.push_back(block);
      block.clear();
      continue;
    }
    block += line + "\n";
  }
  if (!block.empty()) blocks.push_back(block);
  return blocks;
}

TEST(DocumentedExcerpt, IsTheFixtureMachinesReport) {
  const std::string report = ReadSourceFile("tests/golden/inventory_fixture_report.txt");
  const std::vector<std::string> blocks =
      ExcerptBlocks(ReadSourceFile("docs/report-definition.md"), "## An excerpt of the fixture machine's report");
  ASSERT_GE(blocks.size(), 2u);
  for (const std::string& block : blocks) EXPECT_NE(report.find(block), std::string::npos) << block;
}

}  // namespace
