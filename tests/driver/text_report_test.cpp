// A whole report of a small namespace through the real text writer, against its golden file.
#include <gtest/gtest.h>

#include <string>

#include "report/report.h"
#include "support/golden_file.h"
#include "tests/driver/fixture_namespace.h"
#include "tests/support/temp_dir.h"
#include "tests/support/visible_text.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// The context names the file without an extension, and the text is read back from report.txt in
// the same directory, so a second render into that directory would use the same path.
std::string Render(const NORXNXA20::PCIMNamespace& cimNamespace, const TTempDir& directory) {
  const TCIMContext context{{"filename", TCIMValue(directory / "report")}};
  {
    TReport report(cimNamespace, context, "/opt/root");
    TTextWriter writer;  // closes the file when it goes
    report.Write(&writer, context);
  }
  // Read only after the inner block has destroyed the writer; before that, text might not have
  // reached the file yet.
  return ReadFile(directory / "report.txt");
}

TEST(TextReport, SmallMachineMatchesItsGoldenFile) {
  TTempDir directory;
  const std::string actual = Render(NDriverFixture::SmallMachine(), directory);
  const std::string expected = GoldenText("driver_small_machine.txt", actual);
  ASSERT_FALSE(expected.empty()) << "golden file missing";
  EXPECT_EQ(Visible(expected), Visible(actual));
}

// Each render gets its own directory, and the strings are compared raw, without Visible, so a
// single differing byte fails.
TEST(TextReport, RenderingTwiceGivesTheSameBytes) {
  TTempDir first;
  TTempDir second;
  EXPECT_EQ(Render(NDriverFixture::SmallMachine(), first), Render(NDriverFixture::SmallMachine(), second));
}

}  // namespace
