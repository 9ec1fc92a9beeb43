// Escaping of untrusted device strings.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "collector/device_text.h"

namespace {

struct TSanitizeCase {
  const char* what;
  std::string raw;
  std::string shown;
};

class SanitizeDeviceTextTest : public ::testing::TestWithParam<TSanitizeCase> {};

TEST_P(SanitizeDeviceTextTest, ShowsOnlyPrintableUtf8) {
  EXPECT_EQ(NInventory::SanitizeDeviceText(GetParam().raw), GetParam().shown) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizeDeviceTextTest,
    ::testing::Values(
        TSanitizeCase{"plain ASCII", "Fixture HDD 2TB", "Fixture HDD 2TB"},
        TSanitizeCase{"empty", "", ""},
        TSanitizeCase{"terminal escape", "A\x1b[2JB", "A\\x1B[2JB"},
        TSanitizeCase{"NUL, tab, newline, DEL", std::string("a\0b\tc\nd\x7f", 8), "a\\x00b\\x09c\\x0Ad\\x7F"},
        TSanitizeCase{"backslash stays distinct from an escape", "C:\\x41", "C:\\x5Cx41"},
        TSanitizeCase{"two-, three- and four-byte characters", "\xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x96\xA5",
                      "\xC2\xB0" "C \xE2\x82\xAC \xF0\x9F\x96\xA5"},
        TSanitizeCase{"C1 control CSI", "x\xC2\x9B" "1m", "x\\xC2\\x9B1m"},
        TSanitizeCase{"first printable after C1", "\xC2\xA0", "\xC2\xA0"},
        TSanitizeCase{"lone continuation byte", "a\x80z", "a\\x80z"},
        TSanitizeCase{"bytes never valid", "\xC0\xC1\xF5\xFF", "\\xC0\\xC1\\xF5\\xFF"},
        TSanitizeCase{"overlong three-byte", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        TSanitizeCase{"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        TSanitizeCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        TSanitizeCase{"truncated at the end", "ok\xE2\x82", "ok\\xE2\\x82"},
        // Escaped where the text is shown (the report, standard error), not in the namespace.
        TSanitizeCase{"right-to-left override kept", "a\xE2\x80\xAE" "b", "a\xE2\x80\xAE" "b"},
        TSanitizeCase{"truncated before ASCII", "\xE2\x82" "A", "\\xE2\\x82A"}),
    // "NUL, tab, newline, DEL" is named NULTabNewlineDEL.
    [](const ::testing::TestParamInfo<TSanitizeCase>& sanitizeCase) {
      std::string name;
      bool wordStart = true;
      for (const char* c = sanitizeCase.param.what; *c != '\0'; ++c) {
        const bool alphanumeric = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        if (alphanumeric) name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = !alphanumeric;
      }
      return name;
    });

}  // namespace
