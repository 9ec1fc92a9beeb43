// The split of a cell text into the line to print now and the rest, and the cursor that walks
// a text line by line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "writer/cell_split.h"

namespace {

using NTextLayout::CutPosition;
using NTextLayout::SplitCellText;
using NTextLayout::TCellCursor;

// A table fixes what SplitCellText makes of single texts, and SplitCellText then serves as the
// model for TCellCursor. Random texts are walked by the cursor and by repeated splits, and both
// must give the same lines. This is done for lines cut to a width and for continuation lines,
// which break at vertical tabs alone. The last tests cover tabs in an unsplit rest and the memory
// kept for a very wide line.
TEST(CutPositionTest, IsTheWidthLessThreeAboveThree) {
  const std::vector<std::pair<int, int>> cuts = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 3}, {20, 17}, {0, 0}, {-4, -4}};
  for (const auto& [width, cut] : cuts) EXPECT_EQ(CutPosition(width), cut) << "width " << width;
}

struct TSplitCase {
  const char* name;
  std::string text;
  int width;
  std::string line;
  // Starts after the dropped break character, if there was one; when empty, a walk by repeated
  // splits ends.
  std::string rest;
};

class SplitCellTextTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitCellTextTest, GivesLineAndRest) {
  const TSplitCase& split = GetParam();
  const auto [line, rest] = SplitCellText(split.text, split.width);
  EXPECT_EQ(line, split.line);
  EXPECT_EQ(rest, split.rest);
}

// A vertical tab decides first, whatever the width, and takes the character after it along.
// Otherwise a line feed up to the cut ends the line, and failing that the cut does. At width 20
// the cut is 17, so 18 letters leave "r" in the rest although they would fit in 20. At a negative
// width a line feed anywhere ends the line, and without one both parts are empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCellTextTest,
    ::testing::Values(
        TSplitCase{"LineBreakListAtFirstVerticalTab", "A \v B \v C", 136, "A ", "B \v C"},
        TSplitCase{"FortyCharactersAtTwenty", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", 20, "abcdefghijklmnopq",
                   "rstuvwxyzABCDEFGHIJKLMN"},
        TSplitCase{"EighteenCharactersAtTwentyAreCut", "abcdefghijklmnopqr", 20, "abcdefghijklmnopq", "r"},
        TSplitCase{"ThreeAtThreeStaysWhole", "abc", 3, "abc", ""},
        TSplitCase{"ThreeAtFourIsCutAfterOne", "abc", 4, "a", "bc"},
        TSplitCase{"WidthOne", "abc", 1, "a", "bc"},
        TSplitCase{"WidthTwo", "abc", 2, "ab", "c"},
        TSplitCase{"WidthFive", "abc", 5, "ab", "c"},
        TSplitCase{"WidthSix", "abcd", 6, "abc", "d"},
        TSplitCase{"ShortTextStaysWhole", "abc", 20, "abc", ""},
        TSplitCase{"EmptyText", "", 20, "", ""},
        TSplitCase{"VerticalTabAtStart", "\v xyz", 20, "", "xyz"},
        TSplitCase{"VerticalTabAtEnd", "ab \v", 20, "ab ", ""},
        TSplitCase{"CharacterAfterVerticalTabIsDropped", "ab\vcd", 20, "ab", "d"},
        TSplitCase{"VerticalTabIgnoresWidth", "abcdefghijklmnopqrstuvwxyz \v x", 5, "abcdefghijklmnopqrstuvwxyz ", "x"},
        TSplitCase{"LineFeedBeforeVerticalTabStaysInLine", "a\nb \v c", 20, "a\nb ", "c"},
        TSplitCase{"LineFeedWithinCut", "x\ny", 20, "x", "y"},
        TSplitCase{"LineFeedAtCutIsDropped", "abcdefghijklmnopq\nrest", 20, "abcdefghijklmnopq", "rest"},
        TSplitCase{"LineFeedBeyondCutStaysInRest", "abcdefghijklmnopqr\ns", 20, "abcdefghijklmnopq", "r\ns"},
        TSplitCase{"TabsBecomeSpacesInLineAndRest", "a\tb\v c\td", 20, "a b", "c d"},
        TSplitCase{"TabsBecomeSpacesWhenCut", "a\tbcd\tefg", 6, "a b", "cd efg"},
        TSplitCase{"WidthZeroLeavesAll", "abc", 0, "", "abc"},
        TSplitCase{"WidthZeroDropsLeadingLineFeed", "\nabc", 0, "", "abc"},
        TSplitCase{"NegativeWidthWithoutLineFeedLeavesNothing", "abc", -1, "", ""},
        TSplitCase{"NegativeWidthCutsAtAnyLineFeed", "abcdefghij\ncd", -5, "abcdefghij", "cd"},
        TSplitCase{"CutCountsColumns", "45.0 \xC2\xB0" "C", 7, "45.0", " \xC2\xB0" "C"},
        TSplitCase{"CutAfterMultiByteCharacters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 6,
                   "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
        TSplitCase{"EmojiTakesTwoColumns", "\xF0\x9F\x98\x80" "abc", 6, "\xF0\x9F\x98\x80" "a", "bc"},
        TSplitCase{"WideCharacterStraddlingTheCutStartsTheRest", "a\xE4\xB8\xAD" "b", 5, "a", "\xE4\xB8\xAD" "b"},
        TSplitCase{"WideCharacterAtOneColumnTakesNothing", "\xE4\xB8\xAD\xE6\x96\x87", 1, "",
                   "\xE4\xB8\xAD\xE6\x96\x87"},
        TSplitCase{"CombiningMarkStaysWithTheLetterBeforeTheCut", "e\xCC\x81xyz", 4, "e\xCC\x81", "xyz"},
        TSplitCase{"ZeroWidthLineBeforeAVerticalTabIsKept", "\xCC\x81\v xyz", 20, "\xCC\x81", "xyz"},
        TSplitCase{"ZeroWidthLineBeforeALineFeedAtANegativeCutIsKept", "\xC2\x82\nx", -5, "\xC2\x82", "x"},
        TSplitCase{"LineFeedAfterAWideCutStaysInTheRest", "\xE4\xB8\xAD\n", 4, "", "\xE4\xB8\xAD\n"},
        TSplitCase{"InvalidByteIsOneCharacter", "\xFF" "abc", 5, "\xFF" "a", "bc"},
        TSplitCase{"TruncatedSequenceIsBytes", "\xE2\x82" "x", 4, "\xE2", "\x82" "x"},
        TSplitCase{"MultiByteAfterVerticalTabDroppedWhole", "a\v\xC3\xA9" "b", 20, "a", "b"},
        TSplitCase{"CarriageReturnIsOrdinary", "ab\rcd", 4, "a", "b\rcd"}),
    [](const ::testing::TestParamInfo<TSplitCase>& splitCase) { return std::string(splitCase.param.name); });

// Random texts of the characters that matter, walked once by the cursor and once by splitting
// the rest again and again with SplitCellText, as the passes of a WriteTable row do.
std::string RandomText(std::mt19937& random) {
  // No piece may be two columns wide. At widths 1 and 4 the cut is 1, where such a character is
  // never taken, so the rest would stay the same and the walk below would not end.
  static const std::vector<std::string> pieces = {"a", "b", " ", "\t", "\v", "\n", "\xC3\xA9", "\xFF", "\xE2\x82\xAC"};
  std::uniform_int_distribution<std::size_t> length(0, 40);
  // The distribution includes both its bounds, hence the size less one.
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::string text;
  // The length counts pieces, not bytes; 0 gives the empty text, which the walks must handle too.
  for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
  return text;
}

TEST(CellCursorTest, WalksLikeRepeatedSplits) {
  // The fixed seed repeats the same texts and widths on each run with the same standard library,
  // so a failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> widthOf(-3, 12);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(random);
    int width = widthOf(random);
    if (width == 0) width = 1;  // a width of 0 never ends a text without line breaks
    std::vector<std::string> expected;
    std::string rest = text;
    // The body runs before the check, so an empty text still gives one empty line. A break at the
    // very end adds none: "ab \v" leaves an empty rest and gives only "ab ".
    do {
      auto split = SplitCellText(rest, width);
      expected.push_back(split.first);
      rest = split.second;
    } while (!rest.empty());

    std::vector<std::string> walked;
    TCellCursor cursor(text);
    do {
      walked.emplace_back(cursor.NextLine(width));
    } while (!cursor.AtEnd());
    // ASSERT ends the test at the first differing text instead of reporting up to 2000 of them.
    ASSERT_EQ(walked, expected) << "width " << width << " text of " << text.size() << " bytes";
  }
}

// A continuation line splits only at a vertical tab; without one the rest goes out as it is.
TEST(CellCursorTest, ContinuationLinesSplitOnlyAtVerticalTabs) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(random);
    std::vector<std::string> expected;
    std::string rest = text;
    while (true) {
      // The rest goes out even when empty, so here "ab \v" gives two lines, "ab " and an empty
      // one, where the width walk above gives one.
      if (rest.find('\v') == std::string::npos) {
        expected.push_back(rest);
        break;
      }
      // The width of 20 has no effect, because the rest holds a vertical tab and that breaks the
      // line at any width. The split also turns tabs into spaces in the rest, and the cursor has
      // to match that in later lines.
      auto split = SplitCellText(rest, 20);
      expected.push_back(split.first);
      rest = split.second;
    }
    std::vector<std::string> walked;
    TCellCursor cursor(text);
    std::string_view line;
    // Starts true so that the cursor is asked at least once. A false result marks the last line,
    // which still has to be added.
    bool split = true;
    while (split) {
      split = cursor.NextVerticalTabLine(line);
      // Each line is a view, so emplace_back builds the string to keep; push_back would not accept
      // a view.
      walked.emplace_back(line);
    }
    ASSERT_EQ(walked, expected);
  }
}

TEST(CellCursorTest, WholeRestKeepsItsTabs) {
  TCellCursor cursor("a\tb");
  std::string_view line;
  // False means that no vertical tab was found and the line holds all that was left. Tabs become
  // spaces only where a split takes place, so this one stays.
  EXPECT_FALSE(cursor.NextVerticalTabLine(line));
  EXPECT_EQ(line, "a\tb");
  EXPECT_TRUE(cursor.AtEnd());
}

// The room a line keeps for its fill is bounded: a cell as wide as a signed 32-bit width allows
// costs its text, not two gigabytes a line.
TEST(CellCursorTest, AHugeWidthReservesNoHugeLine) {
  TCellCursor cursor("abc \v def");
  std::string line;
  // The line is written into the caller's string, so its capacity can be read afterwards. The text
  // alone would not show an oversized reservation.
  cursor.NextLine(2147483647, NTextLayout::FitColumns, line);
  EXPECT_EQ(line, "abc ");
  EXPECT_LT(line.capacity(), 64u * 1024u);
}

}  // namespace
