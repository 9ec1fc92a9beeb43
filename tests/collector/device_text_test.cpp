// Escaping of untrusted device strings, and the replacement of what is no UTF-8.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "collector/device_text.h"

namespace {

// Runs SanitizeDeviceText over a table of raw strings and compares each result with the text it
// should show. Control characters and backslashes must come out as \xNN escapes, ill-formed UTF-8
// as U+FFFD, and other characters unchanged. Each row becomes a test of its own, named from its
// description by the function at the end of the table, so descriptions must stay distinct after
// their punctuation is dropped.
struct TSanitizeCase {
  const char* what;
  std::string raw;
  std::string shown;
};

// count replacement characters (U+FFFD).
std::string Replaced(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\xEF\xBF\xBD";
  return text;
}

class SanitizeDeviceTextTest : public ::testing::TestWithParam<TSanitizeCase> {};

TEST_P(SanitizeDeviceTextTest, ShowsOnlyPrintableUtf8) {
  EXPECT_EQ(NInventory::SanitizeDeviceText(GetParam().raw), GetParam().shown) << GetParam().what;
}

// The string with a NUL is given its length, 8, since it would otherwise end at the NUL. Some
// literals are split because a hex escape swallows every hex digit after it: "\xB0C" would be one
// escape. For the replacement counts, E2 82 is a valid start and counts once, whereas E0 cannot be
// followed by 80, so E0 80 AF counts three times.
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
        // Each maximal start of an ill-formed sequence is one replacement character (U+FFFD).
        TSanitizeCase{"lone continuation byte", "a\x80z", "a" + Replaced(1) + "z"},
        TSanitizeCase{"bytes never valid", "\xC0\xC1\xF5\xFF", Replaced(4)},
        TSanitizeCase{"overlong three-byte", "\xE0\x80\xAF", Replaced(3)},
        TSanitizeCase{"overlong two-byte slash", "\xC0\xAF", Replaced(2)},
        TSanitizeCase{"surrogate", "\xED\xA0\x80", Replaced(3)},
        TSanitizeCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", Replaced(4)},
        TSanitizeCase{"truncated at the end", "ok\xE2\x82", "ok" + Replaced(1)},
        TSanitizeCase{"truncated four-byte before ASCII", "\xF0\x9F\x96" "A", Replaced(1) + "A"},
        TSanitizeCase{"replacement stays", "\xEF\xBF\xBD", Replaced(1)},
        TSanitizeCase{"replaced byte and control both shown", "\xFF\x1b", Replaced(1) + "\\x1B"},
        // Escaped where the text is shown (the report, standard error), not in the namespace.
        TSanitizeCase{"right-to-left override kept", "a\xE2\x80\xAE" "b", "a\xE2\x80\xAE" "b"},
        TSanitizeCase{"truncated before ASCII", "\xE2\x82" "A", Replaced(1) + "A"}),
    // "NUL, tab, newline, DEL" is named NULTabNewlineDEL.
    [](const ::testing::TestParamInfo<TSanitizeCase>& sanitizeCase) {
      // GoogleTest takes only letters, digits and underscores in these names, so everything else
      // is dropped.
      std::string name;
      bool wordStart = true;
      for (const char* c = sanitizeCase.param.what; *c != '\0'; ++c) {
        const bool alphanumeric = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        // The casts matter: isalnum and toupper are undefined for a negative char. Only the first
        // letter of a word is raised, so capitals such as "CSI" stay.
        if (alphanumeric) name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        // Any run of other characters starts one new word: "beyond U+10FFFF" becomes
        // BeyondU10FFFF.
        wordStart = !alphanumeric;
      }
      return name;
    });

}  // namespace
