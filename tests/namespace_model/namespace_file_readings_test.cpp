// The quick and the checked reading of a namespace text agree: a good text gives one namespace
// either way (and the quick reading takes it), and a bad one gives the checked reading's message.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_readings.h"
#include "support/fleet_fixture.h"
#include "text_rules/terminal_text.h"

namespace {

using NCimreport::FormatNamespaceText;
using NCimreport::ParseNamespaceText;
using NCimreport::TNamespaceFileError;
using NCimreport::NNamespaceFile::ParseCheckedNamespaceText;
using NCimreport::NNamespaceFile::ParsePlainNamespaceText;

// A class with a property of each type, and one instance whose properties the case gives.
std::string WithValues(const std::string& properties) {
  return R"({"namespace": "root/test", "classes": [{"name": "A", "properties": [
    {"name": "K", "type": "string", "key": true}, {"name": "S", "type": "string"},
    {"name": "U", "type": "uint64"}, {"name": "I", "type": "sint64"}, {"name": "R", "type": "real64"},
    {"name": "B", "type": "boolean"}, {"name": "L", "type": "string", "array": true},
    {"name": "N", "type": "real64", "array": true}]}],
 "instances": [{"class": "A", "properties": {"K": "a", )" +
         properties + "}}]}";
}

// Opened as binary so that the bytes reach the readings as they stand in the file. A file that
// cannot be opened gives an empty string, which is not valid JSON, so a wrong path cannot pass for
// a good text.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  // The whole buffer is copied at once, which keeps white space and line ends; reading with >>
  // into a string would stop at the first space.
  text << file.rdbuf();
  return text.str();
}

// An object of count members named m0, m1, ...; the one at repeatAt named again at its end.
std::string ManyMembers(int count, int repeatAt) {
  // The members stand in the qualifiers of a class, where the names are free, so a repeated name
  // is the one fault the text can have. The first member begins at column 43.
  std::string text = R"({"classes": [{"name": "A", "qualifiers": {)";
  // The first member has no comma before it. The members m0 to m9 take nine bytes each with their
  // comma and space, m0 itself seven, and those from m10 on ten.
  for (int i = 0; i < count; ++i) text += (i == 0 ? "\"m" : ", \"m") + std::to_string(i) + "\": 1";
  // A negative repeatAt leaves the names unique; otherwise it must be below count to repeat one.
  // For ManyMembers(10, 3) the ten members end at column 130, and the second "m3" begins after a
  // comma and a space at column 133, the place that the message has to name.
  if (repeatAt >= 0) text += ", \"m" + std::to_string(repeatAt) + "\": 2";
  return text + "}}]}";
}

// A text with quick set to false is still a good one: the checked reading must take it, and
// ParseNamespaceText must give the same namespace for it.
struct TGoodText {
  const char* name;
  std::string text;
  bool quick;  // the quick reading takes it; else it leaves it to the checked one
};

// The checked reading is the yardstick: the quick reading and ParseNamespaceText are each compared
// with it through the formatted text, since the readings build separate namespaces.
TEST(NamespaceFileReadings, AGoodTextGivesOneNamespaceEitherWay) {
  // The number cases stand on both sides of the limits. 18446744073709551615 is the greatest
  // uint64 and is read quickly, while one more is left to the checked reading; the same holds for
  // -9223372036854775808 and one less. Likewise 4.9e-324, the smallest real64 above zero, is read
  // quickly, but 1e-400, which rounds to zero, is not.
  const TGoodText cases[] = {
      {"the fixture machine", NFleetFixture::FixtureNamespaceText(), true},
      {"the example server", FileText(std::string(CIMREPORT_SOURCE_DIR) + "/examples/server.json"), true},
      {"escapes", WithValues(R"("S": "q\" b\\ s\/ \b\f\n\r\t \u00e9\u00E9 \u20ac \ud83d\ude00 \u0041 \u001b")"), true},
      {"NUL escaped", WithValues(R"("S": "a\u0000b")"), true},
      // Names read as they stand and names read through their escapes are the same names.
      {"names with escapes and UTF-8",
       R"({"classes": [{"name": "A\u00e9)" "\xc3\xa9" R"(", "properties": [{"name": "q\"\u00e9)" "\xc3\xa9"
       R"(", "type": "string"}, {"name": ")" "\xc3\xa9" R"(\n\/", "type": "string", "qualifiers": {"DisplayName": ")"
       "\xc3\xa9" R"(\t)" "\xc3\xa9" R"("}}]}], "instances": [{"class": "A\u00e9)" "\xc3\xa9" R"(", "properties": {"q\")"
       "\xc3\xa9\xc3\xa9" R"(": "x", "\u00e9\n/": "y"}}]})",
       true},
      {"UTF-8 of two, three and four bytes", WithValues("\"S\": \"\xc2\xb0 \xe6\x97\xa5 \xed\x9f\xbf \xef\xbf\xbd \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\""), true},
      {"largest numbers", WithValues(R"("U": 18446744073709551615, "I": -9223372036854775808, "R": 9223372036854775807)"), true},
      {"negative and zero", WithValues(R"("I": -1, "U": 0, "R": -0)"), true},
      {"reals", WithValues(R"("R": 0.1, "N": [1.5, -2.5e-10, 1E300, 2.2250738585072014e-308, 4.9e-324, 1e+2, -0.0])"), true},
      {"empty lists and objects", R"({"classes": [{"name": "A", "qualifiers": {}, "properties": []}],
        "instances": [{"class": "A", "properties": {}}, {"class": "A"}], "associations": []})", true},
      {"empty array value", WithValues(R"("L": [], "N": [])"), true},
      {"null values", WithValues(R"("S": null, "L": null)"), true},
      {"white space of every kind", " \t\r\n" + WithValues(R"("B": true)") + " \n\t", true},
      {"lists before the name", R"({"instances": [{"class": "A"}], "classes": [{"name": "A"}], "namespace": "n"})", true},
      {"every property given", WithValues(R"("S": "x", "U": 1, "I": 2, "R": 3, "B": false, "L": ["a"], "N": [1])"), true},
      {"many members in one object", ManyMembers(40, -1), true},
      {"an integer past 64 bits, read as a real", WithValues(R"("R": 18446744073709551616)"), false},
      {"a negative integer past 64 bits", WithValues(R"("R": -9223372036854775809)"), false},
      {"a real that rounds to zero", WithValues(R"("R": 1e-400)"), false},
      {"a byte-order mark", "\xef\xbb\xbf" + WithValues(R"("B": true)"), false},
  };
  for (const TGoodText& test : cases) {
    // This stands outside any try block: if the checked reading refuses a text of this table, the
    // exception ends the test as a failure.
    const NORXNXA20::PCIMNamespace checked = ParseCheckedNamespaceText(test.text, "good.json");
    const NORXNXA20::PCIMNamespace quick = ParsePlainNamespaceText(test.text, "good.json");
    // Checked in both directions, so the test also fails when the quick reading begins to take a
    // text it is listed as leaving.
    EXPECT_EQ(quick != nullptr, test.quick) << test.name;
    // The quick reading answers a text it leaves with a null pointer, which must not be
    // dereferenced.
    if (quick) {
      EXPECT_EQ(FormatNamespaceText(*quick), FormatNamespaceText(*checked)) << test.name;
    }
    // This covers the texts that the quick reading left as well, where the namespace has to come
    // from the checked reading.
    EXPECT_EQ(FormatNamespaceText(*ParseNamespaceText(test.text, "good.json")), FormatNamespaceText(*checked))
        << test.name;
  }
}

// The text is a std::string because some cases hold a NUL byte. The value "S": "a\0b" is built
// with its length of 10 bytes, as a plain character pointer would end it at the NUL.
struct TBadText {
  const char* name;
  std::string text;
  const char* message;  // as the reading before the quick one told it, shown as standard error shows it
};

// Two things must hold for each text: the quick reading declines it without throwing, and
// ParseNamespaceText throws with the listed message.
TEST(NamespaceFileReadings, ABadTextGivesTheCheckedReadingsMessage) {
  // Columns count bytes from 1, not characters: of the three bytes of the UTF-8 surrogate, the
  // second is refused, at column 63. A text that ends too early is told one place past its end, so
  // the 17 bytes of the first case give 1:18.
  const TBadText cases[] = {
      {"cut in a name", R"({"classes": [{"na)",
       R"m(bad.json:1:18: not valid JSON: syntax error while parsing object key - invalid string: missing closing quote; last read: '"na'; expected string literal)m"},
      {"comma before a close", R"({"classes": [{"name": "A"},]})",
       R"m(bad.json:1:28: not valid JSON: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal)m"},
      {"text after the value", R"({} {})",
       R"m(bad.json:1:4: not valid JSON: syntax error while parsing value - unexpected '{'; expected end of input)m"},
      {"leading zero", WithValues(R"("U": 01)"),
       R"m(bad.json:6:62: not valid JSON: syntax error while parsing object - unexpected number literal; expected '}')m"},
      {"a bare word", WithValues(R"("B": yes)"),
       R"m(bad.json:6:61: not valid JSON: syntax error while parsing value - invalid literal; last read: '"B": y')m"},
      {"a control character in a string", WithValues("\"S\": \"a\tb\""),
       R"m(bad.json:6:63: not valid JSON: syntax error while parsing value - invalid string: control character U+0009 (HT) must be escaped to \x5Cu0009 or \x5Ct; last read: '"a<U+0009>')m"},
      {"a lone surrogate", WithValues(R"("S": "\ud800x")"),
       R"m(bad.json:6:68: not valid JSON: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '"\x5Cud800x')m"},
      {"a lone low surrogate", WithValues(R"("S": "\udc00")"),
       R"m(bad.json:6:67: not valid JSON: syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '"\x5Cudc00')m"},
      {"a bad escape", WithValues(R"("S": "\x41")"),
       R"m(bad.json:6:63: not valid JSON: syntax error while parsing value - invalid string: forbidden character after backslash; last read: '"\x5Cx')m"},
      {"an overlong UTF-8 form", WithValues("\"S\": \"\xc0\xaf\""),
       R"m(bad.json:6:62: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '"\xC0')m"},
      {"a UTF-8 surrogate", WithValues("\"S\": \"\xed\xa0\x80\""),
       R"m(bad.json:6:63: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '"\xED\xA0')m"},
      {"UTF-8 past U+10FFFF", WithValues("\"S\": \"\xf4\x90\x80\x80\""),
       R"m(bad.json:6:63: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '"\xF4\x90')m"},
      {"UTF-8 cut short", WithValues("\"S\": \"\xe6\x97\""),
       R"m(bad.json:6:64: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '"\xE6\x97"')m"},
      {"a real too large", WithValues(R"("R": 1e400)"),
       R"m(bad.json: not valid JSON: number overflow parsing '1e400')m"},
      {"a NUL byte in a string", WithValues(std::string("\"S\": \"a\0b\"", 10)),
       R"m(bad.json:6:63: not valid JSON: a NUL byte)m"},
      {"a NUL byte at the end", WithValues(R"("B": true)") + std::string(1, '\0'),
       R"m(bad.json:6:69: not valid JSON: a NUL byte)m"},
      {"a member twice at the top", R"({"classes": [], "namespace": "n", "classes": []})",
       R"m(bad.json:1:35: member 'classes' is given twice)m"},
      {"a member twice in an entry", WithValues(R"("S": "x", "S": "y")"),
       R"m(bad.json:6:66: member 'S' is given twice)m"},
      {"a member twice in a nested object", R"({"classes": [{"name": "A", "qualifiers": {"Q": {"a": 1, "b": {}, "a": 2}}}]})",
       R"m(bad.json:1:66: member 'a' is given twice)m"},
      {"a member twice past the names compared one by one", ManyMembers(40, 33),
       R"m(bad.json:1:433: member 'm33' is given twice)m"},
      {"a member twice among the names compared one by one", ManyMembers(10, 3),
       R"m(bad.json:1:133: member 'm3' is given twice)m"},
      {"an integer past 64 bits for a uint64", WithValues(R"("U": 18446744073709551616)"),
       R"m(bad.json: /instances/0/properties/U: expected uint64, found a real number)m"},
      {"deep nesting", WithValues(R"("L": )" + std::string(3000, '[') + std::string(3000, ']')),
       R"m(bad.json: /instances/0/properties/L/0: expected string, found an array)m"},
      {"a fault of the content", WithValues(R"("U": -1)"),
       R"m(bad.json: /instances/0/properties/U: expected uint64, found the negative number -1)m"},
      {"a fault of the content before a syntax error", WithValues(R"("U": -1)") + ",",
       R"m(bad.json:6:67: not valid JSON: syntax error while parsing value - unexpected ','; expected end of input)m"},
  };
  for (const TBadText& test : cases) {
    // Null is expected for faults of the content too, such as -1 for a uint64, not just for broken
    // JSON.
    EXPECT_EQ(ParsePlainNamespaceText(test.text, "bad.json"), nullptr) << test.name;
    try {
      // If this returns, the next line records the failure and the loop goes on to the other
      // cases.
      ParseNamespaceText(test.text, "bad.json");
      ADD_FAILURE() << test.name << ": accepted";
    } catch (const TNamespaceFileError& error) {
      // ShowControls also writes a backslash as \x5C and a byte that is not UTF-8 as its hex
      // value, so the expected messages hold those forms.
      EXPECT_EQ(NCoreText::ShowControls(error.what()), test.message) << test.name;
    }
  }
}

}  // namespace
