// Characters of UTF-8 text and the terminal columns they take.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text_rules/utf8.h"

namespace {

// These tests pin how UTF-8 text is cut into characters and how many terminal columns they fill.
// Byte lengths come first, then the columns of single characters, then the longest start that fits
// a given room, and last the sums over a mixed text. Malformed bytes count throughout as
// characters of one byte and one column, so a walk over any input can advance.
struct TCharacterCase {
  std::string text;
  std::size_t length;  // of the character at position 0
};

TEST(Utf8Test, CharacterLengthTakesOnlyWellFormedSequences) {
  const std::vector<TCharacterCase> cases = {
      {"a", 1},
      {"\xC2\xB0", 2},                // degree sign
      {"\xE2\x82\xAC", 3},            // euro sign
      {"\xF0\x9F\x98\x80", 4},        // emoji
      {"\xC0\xAF", 1},                // overlong
      {"\xE0\x80\xAF", 1},            // overlong
      {"\xED\xA0\x80", 1},            // surrogate
      {"\xF4\x90\x80\x80", 1},        // beyond U+10FFFF
      {"\xE2\x82", 1},                // truncated at the end
      {"\xE2\x82x", 1},               // truncated before ASCII
      {"\x80", 1},                    // stray continuation
      {"\xFF", 1},
  };
  for (const TCharacterCase& character : cases) {
    // The message gives the size in bytes and not the text, since several cases are not valid
    // UTF-8 and would print badly.
    EXPECT_EQ(NUtf8::CharacterLength(character.text, 0), character.length) << character.text.size() << " bytes";
  }
}

// The columns of one character.
struct TWidthCase {
  const char* name;
  // Must hold exactly one character, because the test expects its length to equal the size of the
  // whole text.
  std::string text;
  std::int32_t columns;
};

class CharacterWidthTest : public ::testing::TestWithParam<TWidthCase> {};

TEST_P(CharacterWidthTest, IsItsTerminalColumns) {
  const NUtf8::TCharacter character = NUtf8::CharacterAt(GetParam().text, 0);
  EXPECT_EQ(character.length, GetParam().text.size());
  EXPECT_EQ(character.columns, GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterWidthTest,
    ::testing::Values(TWidthCase{"Letter", "a", 1}, TWidthCase{"Tab", "\t", 1}, TWidthCase{"VerticalTab", "\v", 1},
                      TWidthCase{"LineFeed", "\n", 1}, TWidthCase{"Nul", std::string(1, '\0'), 1},
                      TWidthCase{"AccentedLetter", "\xC3\xA9", 1}, TWidthCase{"CombiningAcute", "\xCC\x81", 0},
                      TWidthCase{"ZeroWidthSpace", "\xE2\x80\x8B", 0}, TWidthCase{"CjkIdeograph", "\xE4\xB8\xAD", 2},
                      TWidthCase{"FullwidthLetter", "\xEF\xBC\xA1", 2}, TWidthCase{"Emoji", "\xF0\x9F\x98\x80", 2},
                      TWidthCase{"StrayByte", "\xFF", 1}, TWidthCase{"StrayContinuation", "\x80", 1}),
    [](const ::testing::TestParamInfo<TWidthCase>& widthCase) { return std::string(widthCase.param.name); });

// The longest start that fits in a number of columns.
struct TFitCase {
  const char* name;
  std::string text;
  std::int64_t columns;
  // A byte offset into the text, not a column: one ideograph of two columns ends at 3.
  std::size_t end;
};

class FitColumnsTest : public ::testing::TestWithParam<TFitCase> {};

TEST_P(FitColumnsTest, EndsAfterTheLongestStartThatFits) {
  // Zero-width marks after the last fitting character belong to the start. For "e", a combining
  // acute and "x" in 1 column, the letter ends at byte 1 and the two-byte mark at 3; "x" no longer
  // fits, so the end is 3.
  EXPECT_EQ(NUtf8::FitColumns(GetParam().text, 0, GetParam().columns), GetParam().end);
}

// A wide character is taken whole or not at all, so a column can stay unused: two emoji in 3
// columns end at byte 4 with 2 columns filled. A negative room takes nothing, as zero does.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitColumnsTest,
    ::testing::Values(TFitCase{"AsciiCut", "abcdef", 4, 4}, TFitCase{"AsciiWhole", "abc", 10, 3},
                      TFitCase{"ZeroColumns", "abc", 0, 0}, TFitCase{"NegativeColumns", "abc", -3, 0},
                      TFitCase{"WideCharacterFits", "\xE4\xB8\xAD" "a", 2, 3},
                      TFitCase{"WideCharacterWouldStraddle", "a\xE4\xB8\xAD", 2, 1},
                      TFitCase{"WideCharacterAloneAtOne", "\xE4\xB8\xAD", 1, 0},
                      TFitCase{"CombiningMarkStaysWithItsLetter", "e\xCC\x81x", 1, 3},
                      TFitCase{"MarksAfterTheLastFittingCharacter", "ab\xCC\x81\xCC\x81" "c", 2, 6},
                      TFitCase{"EmojiCountsTwo", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3, 4},
                      TFitCase{"StrayBytesCountOne", "\xFF\xFF\xFF", 2, 2}),
    [](const ::testing::TestParamInfo<TFitCase>& fitCase) { return std::string(fitCase.param.name); });

TEST(Utf8Test, ColumnsStopAtTheLimit) {
  const std::string text = "45.0 \xC2\xB0" "C \xE4\xB8\xAD\xE6\x96\x87 e\xCC\x81";  // 7 + 1 + 4 + 1 + 1
  EXPECT_EQ(NUtf8::Columns(text), 14u);
  EXPECT_EQ(NUtf8::ColumnsUpTo(text, 3), 3u);
  // The first ideograph covers columns 9 and 10, so the limit falls inside it. The result is the
  // limit itself, neither the 8 columns before the character nor the 10 after it.
  EXPECT_EQ(NUtf8::ColumnsUpTo(text, 9), 9u);
  // Byte 16 is the "e": 8 bytes up to "C", a space, two ideographs of 3 bytes and a space. The
  // letter and its two-byte mark end at 19, the size of the text.
  EXPECT_EQ(NUtf8::AfterCharacter(text, 16), text.size());  // "e" and its combining mark
}

}  // namespace
