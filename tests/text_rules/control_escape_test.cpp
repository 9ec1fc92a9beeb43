// Control characters, escape sequences and bytes that are not UTF-8 shown as "\xNN".
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text_rules/control_escape.h"

namespace {

struct TEscapeCase {
  const char* name;
  std::string text;
  std::string shown;       // as a label, heading or name shows it
  std::string valueShown;  // as a value text shows it
};

// Cases print as their names.
void PrintTo(const TEscapeCase& testCase, std::ostream* out) { *out << testCase.name; }

class EscapeControlsTest : public testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeControlsTest, LetsNoControlCharacterThrough) {
  EXPECT_EQ(NControlEscape::EscapeControls(GetParam().text), GetParam().shown);
  EXPECT_EQ(NControlEscape::EscapeValueControls(GetParam().text), GetParam().valueShown);
  std::string appended = "<";
  NControlEscape::AppendEscapedValueControls(GetParam().text, appended);
  EXPECT_EQ(appended, "<" + GetParam().valueShown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeControlsTest,
    testing::Values(TEscapeCase{"PlainText", "Disk A / 2 TB", "Disk A / 2 TB", "Disk A / 2 TB"},
                    TEscapeCase{"ClearScreen", "a\x1B[2Jb", "a\\x1B[2Jb", "a\\x1B[2Jb"},
                    TEscapeCase{"Clipboard", "\x1B]52;c;aGk=\x07", "\\x1B]52;c;aGk=\\x07", "\\x1B]52;c;aGk=\\x07"},
                    TEscapeCase{"CarriageReturn", "ok\rFAIL", "ok\\x0DFAIL", "ok\\x0DFAIL"},
                    TEscapeCase{"Backspace", "abc\b\b", "abc\\x08\\x08", "abc\\x08\\x08"},
                    TEscapeCase{"LineFeedBreaksOnlyAValue", "x\n Summary", "x\\x0A Summary", "x\n Summary"},
                    TEscapeCase{"VerticalTabBreaksOnlyAValue", "a\vb", "a\\x0Bb", "a\vb"},
                    TEscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
                    TEscapeCase{"Delete", "a\x7F", "a\\x7F", "a\\x7F"},
                    TEscapeCase{"TabKeepsItsLayoutMeaning", "a\tb", "a\tb", "a\tb"},
                    TEscapeCase{"C1ControlSequenceIntroducer", "a\xC2\x9B" "2J", "a\\xC2\\x9B2J", "a\\xC2\\x9B2J"},
                    TEscapeCase{"EightBitCsiThatIsNoUtf8", "a\x9B" "2J", "a\\x9B2J", "a\\x9B2J"},
                    TEscapeCase{"InvalidUtf8", "\xFF\xFE", "\\xFF\\xFE", "\\xFF\\xFE"},
                    TEscapeCase{"UnicodeStays", "45 \xC2\xB0" "C \xE6\x97\xA5", "45 \xC2\xB0" "C \xE6\x97\xA5",
                                "45 \xC2\xB0" "C \xE6\x97\xA5"},
                    // A backslash of the input is escaped too, so that the text "\x1B" and an
                    // escaped ESC never look alike, in the fast run of plain text as after it.
                    TEscapeCase{"BackslashInPlainText", "C:\\x1B and more", "C:\\x5Cx1B and more", "C:\\x5Cx1B and more"},
                    TEscapeCase{"BackslashAfterEightPlainBytes", "abcdefgh\\ijk", "abcdefgh\\x5Cijk",
                                "abcdefgh\\x5Cijk"},
                    TEscapeCase{"BackslashAfterAControl", "\x1B\\", "\\x1B\\x5C", "\\x1B\\x5C"},
                    // The format controls that reorder or hide text: every byte as "\xNN".
                    TEscapeCase{"RightToLeftOverride", "abc\xE2\x80\xAE" "fed", "abc\\xE2\\x80\\xAE" "fed",
                                "abc\\xE2\\x80\\xAE" "fed"},
                    TEscapeCase{"EmbeddingsAndOverrides", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
                                "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD",
                                "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD"},
                    TEscapeCase{"Isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
                                "\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9",
                                "\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9"},
                    TEscapeCase{"Marks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C",
                                "\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C"},
                    // Their neighbours stay: a zero-width joiner, an en dash, Arabic letters.
                    TEscapeCase{"NeighboursOfTheFormatControls", "\xE2\x80\x8D\xE2\x80\x93\xD8\x9B\xD8\xA7",
                                "\xE2\x80\x8D\xE2\x80\x93\xD8\x9B\xD8\xA7", "\xE2\x80\x8D\xE2\x80\x93\xD8\x9B\xD8\xA7"}),
    [](const testing::TestParamInfo<TEscapeCase>& param) { return std::string(param.param.name); });

}  // namespace
