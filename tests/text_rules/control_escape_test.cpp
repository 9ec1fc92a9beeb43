// Control characters, escape sequences and bytes that are not UTF-8 shown as "\xNN".
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text_rules/control_escape.h"

namespace {

struct TEscapeCase {
  const char* name;
  std::string text;
  std::string shown;
};

// Cases print as their names.
void PrintTo(const TEscapeCase& testCase, std::ostream* out) { *out << testCase.name; }

class EscapeControlsTest : public testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeControlsTest, LetsNoControlCharacterThrough) {
  EXPECT_EQ(NControlEscape::EscapeControls(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeControlsTest,
    testing::Values(TEscapeCase{"PlainText", "Disk A / 2 TB", "Disk A / 2 TB"},
                    TEscapeCase{"ClearScreen", "a\x1B[2Jb", "a\\x1B[2Jb"},
                    TEscapeCase{"Clipboard", "\x1B]52;c;aGk=\x07", "\\x1B]52;c;aGk=\\x07"},
                    TEscapeCase{"CarriageReturn", "ok\rFAIL", "ok\\x0DFAIL"},
                    TEscapeCase{"Backspace", "abc\b\b", "abc\\x08\\x08"},
                    TEscapeCase{"LineFeed", "x\n Summary", "x\\x0A Summary"},
                    TEscapeCase{"VerticalTab", "a\vb", "a\\x0Bb"},
                    TEscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                    TEscapeCase{"Delete", "a\x7F", "a\\x7F"},
                    TEscapeCase{"TabKeepsItsLayoutMeaning", "a\tb", "a\tb"},
                    TEscapeCase{"C1ControlSequenceIntroducer", "a\xC2\x9B" "2J", "a\\xC2\\x9B2J"},
                    TEscapeCase{"EightBitCsiThatIsNoUtf8", "a\x9B" "2J", "a\\x9B2J"},
                    TEscapeCase{"InvalidUtf8", "\xFF\xFE", "\\xFF\\xFE"},
                    TEscapeCase{"UnicodeStays", "45 \xC2\xB0" "C \xE6\x97\xA5", "45 \xC2\xB0" "C \xE6\x97\xA5"},
                    TEscapeCase{"EscapingTwiceChangesNothing", "\\x1B[2J", "\\x1B[2J"}),
    [](const testing::TestParamInfo<TEscapeCase>& param) { return std::string(param.param.name); });

}  // namespace
