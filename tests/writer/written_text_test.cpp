// What a text becomes in the file: its tabs, vertical tabs and line feeds written as spaces,
// whatever its length and wherever they stand, and every other byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "writer/written_text.h"

namespace {

// Every length up to five words, the byte at every place, from the start and from a later place:
// the line breaks from that place on are spaces, everything else stays.
TEST(WrittenText, WritesTheLineBreaksFromThePlaceGivenAsSpaces) {
  struct TByteCase {
    char byte;
    char written;
  };
  const TByteCase bytes[] = {{'\t', ' '}, {'\v', ' '}, {'\n', ' '}, {'\x08', '\x08'},
                             {'\x0C', '\x0C'}, {'\r', '\r'}, {'\x80', '\x80'}, {'\xFF', '\xFF'}};
  for (const TByteCase& byteCase : bytes) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        for (const std::size_t from : {std::size_t{0}, std::min<std::size_t>(3, length)}) {
          std::string text(length, 'a');
          text[at] = byteCase.byte;
          std::string expected = text;
          if (at >= from) expected[at] = byteCase.written;
          NTextLayout::WriteLineBreaksAsSpaces(text, from);
          ASSERT_EQ(text, expected) << "byte " << static_cast<int>(byteCase.byte) << ", length " << length << ", at "
                                    << at << ", from " << from;
        }
      }
    }
  }
}

// Breaks side by side, in one word and across the words, all go; a text of breaks alone too.
TEST(WrittenText, WritesEveryBreakOfAText) {
  const std::pair<std::string, std::string> cases[] = {
      {"\t\v\n", "   "},
      {std::string(37, '\n'), std::string(37, ' ')},
      {"cell\tone\vtwo\nthree and the rest of a long line\t", "cell one two three and the rest of a long line "},
      {"", ""},
  };
  for (const auto& [text, written] : cases) {
    std::string out = "| ";
    NTextLayout::AppendWritten(out, text);
    EXPECT_EQ(out, "| " + written);
  }
}

}  // namespace
