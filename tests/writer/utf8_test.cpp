// Counting, cutting and filling UTF-8 text by code points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/utf8.h"

namespace {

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
    EXPECT_EQ(NUtf8::CharacterLength(character.text, 0), character.length) << character.text.size() << " bytes";
  }
}

TEST(Utf8Test, CountsAndAdvances) {
  const std::string text = "45.0 \xC2\xB0" "C \xFF\xE2\x82";
  EXPECT_EQ(NUtf8::CountCharacters(text), 11u);
  EXPECT_EQ(NUtf8::AdvanceCharacters(text, 0, 6), 7u);
  EXPECT_EQ(NUtf8::AdvanceCharacters(text, 5, 1), 7u);
  EXPECT_EQ(NUtf8::AdvanceCharacters(text, 0, 100), text.size());
  EXPECT_EQ(NUtf8::CountCharactersUpTo(text, 3), 3u);
}

TEST(Utf8Test, AppendPaddedFillsByCharacters) {
  std::string out = "|";
  NUtf8::AppendPadded(out, "45.0 \xC2\xB0" "C", 10);
  EXPECT_EQ(out, "|45.0 \xC2\xB0" "C   ");
  out.clear();
  NUtf8::AppendPadded(out, "toolong", 3);
  EXPECT_EQ(out, "toolong");
  out.clear();
  NUtf8::AppendPadded(out, "ab", 0);
  EXPECT_EQ(out, "ab");
  out.clear();
  NUtf8::AppendPadded(out, "", 4);
  EXPECT_EQ(out, "    ");
}

}  // namespace
