// The page width of a run: asked for, the terminal's for standard output, else 200.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "cli/page_width_choice.h"

namespace {

TEST(PageWidthChoice, AskedForElseTheTerminalsElseTheFormats) {
  const struct {
    int requested;
    bool toStandardOutput;
    std::optional<int> terminalColumns;
    int pageWidth;
  } cases[] = {
      {0, false, std::nullopt, 200},  // a file
      {0, false, 80, 200},            // a file, whatever the terminal
      {120, false, 80, 120},          // asked for
      {0, true, std::nullopt, 200},   // no terminal tells
      {0, true, 80, 78},              // the frame's two characters stand on the screen too
      {0, true, 122, 120},
      {0, true, 40, 60},              // a narrow terminal: the narrowest page, wrapped
      {0, true, 61, 60},
      {0, true, 62, 60},
      {0, true, 63, 61},
      {0, true, 50000, 10000},
      {90, true, 200, 90},            // asked for beats the terminal
  };
  for (const auto& run : cases) {
    EXPECT_EQ(NCimreport::ChoosePageWidth(run.requested, run.toStandardOutput, run.terminalColumns), run.pageWidth)
        << run.requested << (run.toStandardOutput ? " to standard output, " : " to a file, ")
        << run.terminalColumns.value_or(0) << " columns";
  }
}

}  // namespace
