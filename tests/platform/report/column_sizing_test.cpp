// Column percents from what the columns hold: uncut when they fit, wrapped columns give way first.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/report/column_sizing.h"

namespace {

using NColumnSizing::TColumnContent;

struct TSizingCase {
  const char* name;
  std::vector<TColumnContent> columns;
  std::vector<std::int32_t> percents;
};

// Cases print as their names.
void PrintTo(const TSizingCase& testCase, std::ostream* out) { *out << testCase.name; }

class ChoosePercentsTest : public testing::TestWithParam<TSizingCase> {};

TEST_P(ChoosePercentsTest, AddsUpToTheWholeTable) {
  EXPECT_EQ(NColumnSizing::ChoosePercents(GetParam().columns, 200), GetParam().percents);
}

// In a table of the whole line a column of p percent is a cell of 2p - 2 characters, cut at 2p - 5.
INSTANTIATE_TEST_SUITE_P(
    Tables, ChoosePercentsTest,
    testing::Values(TSizingCase{"NoColumns", {}, {}},
                    TSizingCase{"OneColumnTakesTheTable", {{3, 3}}, {100}},
                    // Needs 10 and 30: the spare 60 shared 15 and 45.
                    TSizingCase{"SpareSharedInProportion", {{15, 15}, {55, 10}}, {25, 75}},
                    // Needs 100 and 100: the second, with the shorter word, wraps down to its word
                    // first (6 %: a cell of 10, which a word on a line of its own may fill).
                    TSizingCase{"WrappingColumnGivesWayFirst", {{195, 195}, {195, 10}}, {94, 6}},
                    // An 18-character word alone needs a cell of 18 (10 %), not a cut of 18 (12 %).
                    TSizingCase{"ALoneWordMayFillItsCell", {{0, 18}, {195, 10}}, {10, 90}},
                    // "10 Gb/s" stays on one line (6 %) while the long columns still have room to give.
                    TSizingCase{"AShortValueStaysOnOneLine", {{7, 4}, {195, 90}, {195, 90}}, {6, 47, 47}},
                    // Text that is not broken (a sensor reading) keeps its words within the cut.
                    TSizingCase{"UnbrokenTextStaysWithinTheCut", {{0, 18, false}, {195, 10}}, {12, 88}},
                    // Words too wide for either: both give way evenly, the widest first.
                    TSizingCase{"WordsCutOnlyWhenNothingElseFits", {{195, 195}, {195, 195}}, {50, 50}}),
    [](const testing::TestParamInfo<TSizingCase>& param) { return std::string(param.param.name); });

// A label's lines may fill the whole cell, so it needs a cell as wide as itself, not the cut.
TEST(ChoosePercentsLabelTest, ALabelFillsItsCell) {
  TColumnContent labelled;
  labelled.labelLine = 18;
  labelled.labelWord = 6;
  // 10 percent of 200 is a cell of 18; the value column takes the rest.
  EXPECT_EQ(NColumnSizing::ChoosePercents({labelled, {195, 10}}, 200), (std::vector<std::int32_t>{10, 90}));
  // When the table is short of room the label gives way to its widest word (4 percent: 6).
  EXPECT_EQ(NColumnSizing::ChoosePercents({labelled, {195, 195}}, 200), (std::vector<std::int32_t>{4, 96}));
}

// Columns that do not fit with their words whole and their short values on one line go on to
// further tables, each led by the first column; on a page of 80 a column of p percent is a cell
// of 0.8p - 2.
TEST(GroupsThatFitTest, FurtherTablesLedByTheFirstColumn) {
  const TColumnContent name = {4, 4};   // "CPU0" within the cut: 12 percent of 80
  const TColumnContent word = {0, 12};  // "GenuineIntel" fills its cell: 18 percent
  const TColumnContent value = {9, 4};  // "3200 MT/s" on one line within the cut: 18 percent
  using TGroups = std::vector<std::vector<std::size_t>>;
  EXPECT_EQ(NColumnSizing::GroupsThatFit({}, 80), TGroups{});
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, word, value}, 80), (TGroups{{0, 1, 2}}));
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, word, word, word, word, value, value}, 80),
            (TGroups{{0, 1, 2, 3, 4}, {0, 5, 6}}));
  // A last table of one column beside the first takes the last column of the table before it.
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, word, word, word, word, value}, 80),
            (TGroups{{0, 1, 2, 3}, {0, 4, 5}}));
  // While the table before it wraps its phrases (two of 30 characters need 44 percent each) and the
  // last table holds a column of it unwrapped, the last table takes that column; two stay.
  const TColumnContent phrase = {30, 8};
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, phrase, phrase, word, word, value, value}, 80),
            (TGroups{{0, 1, 2}, {0, 3, 4, 5, 6}}));
  // Each table gives on to the next from the last: the second takes a word of the first, whose
  // phrase then stands on one line, after the third took a value of the second.
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, phrase, word, word, word, word, value, value, value, value}, 80),
            (TGroups{{0, 1, 2, 3}, {0, 4, 5, 6, 7}, {0, 8, 9}}));
  // The same columns fit one table of 200.
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, word, word, word, word, value, value}, 200),
            (TGroups{{0, 1, 2, 3, 4, 5, 6}}));
  // A column too wide for any table stands with the first one alone.
  const TColumnContent huge = {0, 150};
  EXPECT_EQ(NColumnSizing::GroupsThatFit({name, huge, value}, 80), (TGroups{{0, 1}, {0, 2}}));
}

TEST(ChoosePercentsStabilityTest, SameContentsGiveTheSamePercents) {
  const std::vector<TColumnContent> columns = {{12, 4}, {80, 9}, {7, 7}, {140, 12}};
  EXPECT_EQ(NColumnSizing::ChoosePercents(columns, 200), NColumnSizing::ChoosePercents(columns, 200));
}

}  // namespace
