// PadString and TruncString: filling and cutting by characters, never inside a UTF-8 sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/text_writer.h"

namespace {

// Makes two layout methods of TWriter callable from the tests through using-declarations, then
// runs each over a table of texts and counts. Both count characters, so the two-byte degree sign
// takes one column, and a byte that forms no UTF-8 sequence counts as one character.
class TStringLayoutWriter : public TTextWriter {
 public:
  using TWriter::PadString;
  using TWriter::TruncString;
};

struct TPadCase {
  std::string text;
  int width;
  bool trimBlanks;
  std::string padded;
};

TEST(PadStringTest, FillsToExactlyTheWidth) {
  // Blanks are trimmed at both ends before the width is filled: "  ab  " at 4 becomes "ab" and two
  // blanks. A width of zero or less adds nothing.
  const std::vector<TPadCase> cases = {
      {"ab", 5, false, "ab   "},
      {"", 3, false, "   "},
      {"abcdef", 3, false, "abcdef"},  // never cut
      {"abc", 3, false, "abc"},
      {"ab", 0, false, "ab"},
      {"ab", -4, false, "ab"},
      {"  ab  ", 4, true, "ab  "},
      {" \tab\t ", 0, true, "ab"},
      {"    ", 2, true, "  "},
      {"  ab  ", 8, false, "  ab    "},
      {"45.0 \xC2\xB0" "C", 9, false, "45.0 \xC2\xB0" "C  "},
      {"\xC3\xA9t\xC3\xA9", 3, false, "\xC3\xA9t\xC3\xA9"},
      {"\xFF", 2, false, "\xFF "},
  };
  for (const TPadCase& pad : cases) {
    EXPECT_EQ(TStringLayoutWriter().PadString(pad.text, pad.width, pad.trimBlanks), pad.padded)
        << "'" << pad.text << "' at " << pad.width;
  }
}

struct TTruncCase {
  std::string text;
  int count;
  std::string truncated;
};

TEST(TruncStringTest, KeepsTheFirstCharacters) {
  // "45.0 \xC2\xB0" is six characters in seven bytes, so a count of 6 drops just the C. A negative
  // count keeps nothing, like zero.
  const std::vector<TTruncCase> cases = {
      {"abcdef", 3, "abc"},
      {"ab", 5, "ab"},
      {"ab", 0, ""},
      {"ab", -1, ""},
      {"45.0 \xC2\xB0" "C", 6, "45.0 \xC2\xB0"},
      {"\xC3\xA9\xC3\xA9", 1, "\xC3\xA9"},
      {"\xE2\x82\xAC" "x", 1, "\xE2\x82\xAC"},
      {"\xE2\x82" "x", 1, "\xE2"},
  };
  for (const TTruncCase& trunc : cases) {
    EXPECT_EQ(TStringLayoutWriter().TruncString(trunc.text, trunc.count), trunc.truncated)
        << "'" << trunc.text << "' at " << trunc.count;
  }
}

}  // namespace
