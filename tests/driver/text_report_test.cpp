// A whole report of a small namespace through the real text writer, against its golden file.
#include <gtest/gtest.h>

#include <string>

#include "report/report.h"
#include "tests/driver/fixture_namespace.h"
#include "tests/support/temp_dir.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

std::string Render(const NORXNXA20::PCIMNamespace& cimNamespace, const TTempDir& directory) {
  const TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  {
    TReport report(cimNamespace, context, "/opt/root");
    TTextWriter writer;  // closes the file when it goes
    report.Write(&writer, context);
  }
  return ReadFile(directory / "report.txt");
}

// Spaces made visible, so that a difference in filling shows.
std::string Visible(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == ' ' ? std::string("\xC2\xB7") : std::string(1, c);
  return shown;
}

TEST(TextReport, SmallMachineMatchesItsGoldenFile) {
  TTempDir directory;
  const std::string actual = Render(NDriverFixture::SmallMachine(), directory);
  const std::string expected = ReadFile(std::string(CIMREPORT_SOURCE_DIR) + "/tests/golden/driver_small_machine.txt");
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(Visible(expected), Visible(actual));
}

TEST(TextReport, RenderingTwiceGivesTheSameBytes) {
  TTempDir first;
  TTempDir second;
  EXPECT_EQ(Render(NDriverFixture::SmallMachine(), first), Render(NDriverFixture::SmallMachine(), second));
}

}  // namespace
