// JSON strings and values of the export: every input reads back as JSON, and as what it held.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "json_export/json_text.h"

namespace {

using NORXNXA20::TCIMValue;

// Checks the JSON text written for strings and for typed CIM values, both as exact bytes and
// through an independent JSON parser. Two small helpers hand an empty buffer to the appending
// functions, so the result holds nothing but the one value under test. The string table sets out
// escaping and the repair of invalid UTF-8; the value table sets out which JSON type a CIM type
// turns into. Comparing exact text as well as parsing matters because several spellings, such as a
// raw or an escaped character, read back the same.
std::string StringText(const std::string& text) {
  std::string out;
  NJsonText::AppendString(out, text);
  return out;
}

std::string ValueText(const TCIMValue& value) {
  std::string out;
  NJsonText::AppendValue(out, value);
  return out;
}

struct TStringCase {
  const char* name;
  // A std::string rather than a C string, so that an input can hold a NUL byte; such a row must
  // pass its length, or the text would end at the NUL.
  std::string input;
  std::string json;  // exactly as written
  // Equals the input except where invalid bytes were replaced, since those cannot be recovered.
  std::string read;  // what a JSON reader reads back
};

class JsonString : public testing::TestWithParam<TStringCase> {};

TEST_P(JsonString, IsWrittenAndReadBackAsExpected) {
  const TStringCase& c = GetParam();
  const std::string written = StringText(c.input);
  EXPECT_EQ(written, c.json);
  // Strict: a reader refuses invalid UTF-8 and unescaped controls.
  const nlohmann::json parsed = nlohmann::json::parse(written);
  // The parse before this throws on malformed text, which GoogleTest reports as a failure of this
  // case alone.
  EXPECT_EQ(parsed.get<std::string>(), c.read);
}

// The UTF-8 bytes of U+FFFD, the Unicode replacement character.
const std::string kReplacement = "\xEF\xBF\xBD";

// An invalid sequence costs one replacement per byte: C0 AF gives two, the surrogate ED A0 80
// three, F4 90 80 80 four. A cut sequence must not swallow what follows, so in E2 82 before a
// quote the quote is still escaped. Some literals are split, as in "\xC2\xB0" "C", because a hex
// escape would otherwise take the C as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    testing::Values(
        TStringCase{"Plain", "db01 eno1", "\"db01 eno1\"", "db01 eno1"},
        TStringCase{"Empty", "", "\"\"", ""},
        TStringCase{"QuoteAndBackslash", "say \"hi\" \\ bye", R"("say \"hi\" \\ bye")", "say \"hi\" \\ bye"},
        TStringCase{"ShortEscapes", "a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")", "a\nb\tc\rd\be\ff"},
        TStringCase{"OtherControlsAndDelete", std::string("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")",
                    std::string("\x00\x01\x1f\x7f", 4)},
        TStringCase{"TheReportsOwnEscapeStaysText", "\\x1b[31m", R"("\\x1b[31m")", "\\x1b[31m"},
        TStringCase{"ValidCharactersKept", "48 \xC2\xB0" "C \xE2\x86\x92 \xF0\x9F\x92\xBE", "\"48 \xC2\xB0" "C \xE2\x86\x92 \xF0\x9F\x92\xBE\"",
                    "48 \xC2\xB0" "C \xE2\x86\x92 \xF0\x9F\x92\xBE"},
        TStringCase{"LineAndParagraphSeparatorsEscaped", "a\xE2\x80\xA8" "b\xE2\x80\xA9", R"("a\u2028b\u2029")",
                    "a\xE2\x80\xA8" "b\xE2\x80\xA9"},
        TStringCase{"StrayContinuationByte", "a\x80" "b", "\"a" + kReplacement + "b\"", "a" + kReplacement + "b"},
        TStringCase{"LatinOneByte", "Caf\xE9", "\"Caf" + kReplacement + "\"", "Caf" + kReplacement},
        TStringCase{"OverlongSlash", "\xC0\xAF", "\"" + kReplacement + kReplacement + "\"", kReplacement + kReplacement},
        TStringCase{"Surrogate", "\xED\xA0\x80", "\"" + kReplacement + kReplacement + kReplacement + "\"",
                    kReplacement + kReplacement + kReplacement},
        TStringCase{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", "\"" + kReplacement + kReplacement + kReplacement + kReplacement + "\"",
                    kReplacement + kReplacement + kReplacement + kReplacement},
        TStringCase{"CutAtTheEnd", "ok\xE2\x82", "\"ok" + kReplacement + kReplacement + "\"",
                    "ok" + kReplacement + kReplacement},
        TStringCase{"CutBeforeAQuote", "\xE2\x82\"", "\"" + kReplacement + kReplacement + "\\\"\"",
                    kReplacement + kReplacement + "\""}),
    [](const testing::TestParamInfo<TStringCase>& testCase) { return std::string(testCase.param.name); });

struct TValueCase {
  const char* name;
  TCIMValue value;
  std::string json;
};

class JsonValue : public testing::TestWithParam<TValueCase> {};

TEST_P(JsonValue, IsWrittenAsItsJsonType) {
  const std::string written = ValueText(GetParam().value);
  EXPECT_EQ(written, GetParam().json);
  // Unlike parse, accept returns false on bad JSON instead of throwing, so the written text can be
  // shown with the failure.
  EXPECT_TRUE(nlohmann::json::accept(written)) << written;
}

// Integers must keep all their digits: passing 18446744073709551615 through a double would end it
// in 616. JSON has no number for infinity or NaN, so those become quoted text, and the expected
// side calls ToString to avoid fixing its spelling here. An empty array stays "[]", distinct from
// null.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonValue,
    testing::Values(
        TValueCase{"Null", TCIMValue(), "null"},
        TValueCase{"Boolean", TCIMValue::Boolean(false), "false"},
        TValueCase{"LargestUnsigned", TCIMValue::Unsigned(18446744073709551615u), "18446744073709551615"},
        TValueCase{"SmallestSigned", TCIMValue::Signed(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        TValueCase{"Real", TCIMValue::Real(45.5), "45.5"},
        TValueCase{"InfiniteRealAsText", TCIMValue::Real(std::numeric_limits<double>::infinity()),
                   "\"" + TCIMValue::Real(std::numeric_limits<double>::infinity()).ToString() + "\""},
        TValueCase{"NotANumberAsText", TCIMValue::Real(std::nan("")), "\"" + TCIMValue::Real(std::nan("")).ToString() + "\""},
        TValueCase{"String", TCIMValue::String("sd\"a\""), R"("sd\"a\"")"},
        TValueCase{"DateTime", TCIMValue::DateTime("20261222164605.000000+000"), "\"20261222164605.000000+000\""},
        TValueCase{"Reference", TCIMValue::Reference("CIM_DiskDrive.DeviceID=\"sda\""), R"("CIM_DiskDrive.DeviceID=\"sda\"")"},
        TValueCase{"Array", TCIMValue::Array(TCIMValue::TType::UnsignedInteger, {TCIMValue::Unsigned(1), TCIMValue::Unsigned(2)}),
                   "[1,2]"},
        TValueCase{"EmptyArray", TCIMValue::Array(TCIMValue::TType::String, {}), "[]"}),
    [](const testing::TestParamInfo<TValueCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
