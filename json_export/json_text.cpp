// JSON texts of the export: escaped strings and values.
#include "json_export/json_text.h"

#include <cmath>
#include <cstdint>

#include "text_rules/utf8.h"

namespace NJsonText {

namespace {

// Stands in for each byte that is not part of a valid character, so that the output stays valid
// UTF-8.
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

void AppendEscape(std::string& out, unsigned int codePoint) {
  static const char digits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(codePoint >> shift) & 0xFu];
}

// Uses the short escape where JSON has one and the four-digit form for the rest. Escaping line
// feeds is what keeps a record on a single line.
void AppendControl(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: AppendEscape(out, byte); break;
  }
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t position = 0;
  while (position < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    // Bytes below 0x80 are whole characters in UTF-8 and can be handled without looking at their
    // neighbours.
    if (byte < 0x80u) {
      if (byte == '"' || byte == '\\') {
        out += '\\';
        out += static_cast<char>(byte);
      } else if (byte < 0x20u || byte == 0x7Fu) {
        AppendControl(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++position;
      continue;
    }
    const std::size_t length = NUtf8::CharacterLength(text, position);
    // No character that starts at 0x80 or above is one byte long in UTF-8, so a length of 1 marks
    // a byte that belongs to no valid character. Only that byte is replaced, and reading resumes
    // at the next one.
    if (length == 1) {
      out += kReplacement;
    } else if (length == 3 && byte == 0xE2u && text[position + 1] == '\x80' &&
               (text[position + 2] == '\xA8' || text[position + 2] == '\xA9')) {
      // Valid JSON, but the line ends of some readers: escaped, so that a record stays one line
      // for them too.
      AppendEscape(out, text[position + 2] == '\xA8' ? 0x2028u : 0x2029u);
    } else {
      out.append(text.substr(position, length));
    }
    position += length;
  }
  out += '"';
}

// Nulls and arrays are settled before the switch on the type, which therefore sees single values.
// Elements go through this same function, so a null inside an array is written as null and an
// empty array as [].
void AppendValue(std::string& out, const NORXNXA20::TCIMValue& value) {
  using TType = NORXNXA20::TCIMValue::TType;
  if (value.IsNull()) {
    out += "null";
    return;
  }
  if (value.IsArray()) {
    out += '[';
    bool first = true;
    for (const NORXNXA20::TCIMValue& element : value.GetElements()) {
      if (!first) out += ',';
      first = false;
      AppendValue(out, element);
    }
    out += ']';
    return;
  }
  switch (value.GetType()) {
    case TType::Boolean:
      out += value.GetBoolean() ? "true" : "false";
      return;
    case TType::SignedInteger:
    case TType::UnsignedInteger:
      // Written as a bare number with all its digits; a reader that keeps numbers as doubles may
      // round integers beyond 2^53.
      out += value.ToString();
      return;
    case TType::Real:
      if (std::isfinite(value.GetReal())) {
        out += value.ToString();
      } else {
        // JSON has no number for infinity or NaN, so these are written as quoted text.
        AppendString(out, value.ToString());
      }
      return;
    default:
      AppendString(out, value.ToString());
      return;
  }
}

}  // namespace NJsonText
