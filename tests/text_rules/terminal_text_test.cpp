// Text from outside shown on a terminal: controls and stray bytes as \xNN, all else kept.
#include <string>

#include <gtest/gtest.h>

#include "text_rules/terminal_text.h"

namespace {

// One parameterised test runs two escapers on each raw text of the table and compares both
// results. ShowControls must turn controls, backslashes, reordering format characters and
// malformed bytes into \xNN. EscapeInvalidUtf8 must change only bytes outside well-formed UTF-8,
// so a valid control passes through it. Wherever the two expected texts differ, the input is
// therefore well-formed.
struct TTextCase {
  const char* name;
  std::string raw;
  std::string shown;      // ShowControls
  std::string jsonSafe;   // EscapeInvalidUtf8
};

class TerminalText : public testing::TestWithParam<TTextCase> {};

TEST_P(TerminalText, EscapesWhatMayNotReachATerminalOrAJsonFile) {
  // Whole strings are compared, length included, so a NUL in the middle counts. The Nul row passes
  // a length of 3 because a plain literal would end after the "a".
  EXPECT_EQ(NCoreText::ShowControls(GetParam().raw), GetParam().shown);
  EXPECT_EQ(NCoreText::EscapeInvalidUtf8(GetParam().raw), GetParam().jsonSafe);
}

// Malformed input is escaped byte by byte: E2 82 cut off after "ok" becomes \xE2\x82, eight
// characters for two bytes. C2 9B is well-formed, so only ShowControls escapes it, while a lone 9B
// is escaped by both.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalText,
    testing::Values(
        TTextCase{"Plain", "cannot write /srv/r/x.txt", "cannot write /srv/r/x.txt", "cannot write /srv/r/x.txt"},
        // On a terminal the text "\x41" and an escaped byte never look alike; a JSON text keeps it.
        TTextCase{"Backslash", "C:\\x41", "C:\\x5Cx41", "C:\\x41"},
        TTextCase{"RightToLeftOverride", "evil\xE2\x80\xAEtxt.exe", "evil\\xE2\\x80\\xAEtxt.exe",
                  "evil\xE2\x80\xAEtxt.exe"},
        TTextCase{"IsolatesAndMarks", "\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C",
                  "\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xE2\\x80\\x8F\\xD8\\x9C",
                  "\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C"},
        TTextCase{"EraseScreen", "A\x1b[2JB", "A\\x1B[2JB", "A\x1b[2JB"},
        TTextCase{"Osc52", "\x1b]52;c;aGk=\x07", "\\x1B]52;c;aGk=\\x07", "\x1b]52;c;aGk=\x07"},
        TTextCase{"LineBreaksTabBackspaceDel", "a\nb\rc\td\be\x7f", "a\\x0Ab\\x0Dc\\x09d\\x08e\\x7F", "a\nb\rc\td\be\x7f"},
        TTextCase{"Nul", std::string("a\0b", 3), "a\\x00b", std::string("a\0b", 3)},
        TTextCase{"C1Csi", "x\xC2\x9B" "1m", "x\\xC2\\x9B1m", "x\xC2\x9B" "1m"},
        TTextCase{"FirstPrintableAfterC1", "\xC2\xA0", "\xC2\xA0", "\xC2\xA0"},
        TTextCase{"MultiByteCharacters", "45 \xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x96\xA5", "45 \xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x96\xA5",
                  "45 \xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x96\xA5"},
        TTextCase{"LoneC1Byte", "a\x9b" "z", "a\\x9Bz", "a\\x9Bz"},
        TTextCase{"NeverValidBytes", "\xC0\xC1\xF5\xFF", "\\xC0\\xC1\\xF5\\xFF", "\\xC0\\xC1\\xF5\\xFF"},
        TTextCase{"Overlong", "\xE0\x80\xAF", "\\xE0\\x80\\xAF", "\\xE0\\x80\\xAF"},
        TTextCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
        TTextCase{"BeyondLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
        TTextCase{"TruncatedAtTheEnd", "ok\xE2\x82", "ok\\xE2\\x82", "ok\\xE2\\x82"}),
    [](const testing::TestParamInfo<TTextCase>& textCase) { return std::string(textCase.param.name); });

}  // namespace
