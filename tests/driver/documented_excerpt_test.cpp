// The excerpts of reports in the docs are the reports themselves: each block of an excerpt (lines
// between blank lines) stands in its golden report as it is, or, where the docs cut the lines,
// as the starts of consecutive lines.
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

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool StandsAsLineStarts(const std::string& report, const std::string& block) {
  const std::vector<std::string> reportLines = LinesOf(report);
  const std::vector<std::string> blockLines = LinesOf(block);
  for (std::size_t first = 0; first + blockLines.size() <= reportLines.size(); ++first) {
    std::size_t k = 0;
    while (k < blockLines.size() && reportLines[first + k].rfind(blockLines[k], 0) == 0) ++k;
    if (k == blockLines.size()) return true;
  }
  return false;
}

TEST(DocumentedExcerpt, IsTheServersReportOfChanges) {
  const std::string report = ReadSourceFile("tests/golden/diff_server_report.txt");
  const std::vector<std::string> blocks = ExcerptBlocks(ReadSourceFile("docs/inventory-changes.md"), "## The report");
  ASSERT_GE(blocks.size(), 2u);
  for (const std::string& block : blocks) EXPECT_TRUE(StandsAsLineStarts(report, block)) << block;
}

}  // namespace
