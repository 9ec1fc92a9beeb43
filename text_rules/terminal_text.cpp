// Text from outside shown on a terminal without a control character reaching it.
#include "text_rules/terminal_text.h"

#include <cstddef>

namespace NCoreText {

namespace {

// How many bytes the UTF-8 character at text[at] takes, 0 when the bytes there are no
// well-formed character (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned codePoint;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = codePoint << 6 | (next & 0x3Fu);
  }
  static const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

void AppendHex(std::string& shown, unsigned char byte) {
  static const char digits[] = "0123456789ABCDEF";
  shown += "\\x";
  shown += digits[byte >> 4];
  shown += digits[byte & 0xF];
}

// Whether the three-byte character at text[at] is a format control that reorders or hides the
// text around it: the marks U+200E and U+200F, the embeddings and overrides U+202A to U+202E and
// the isolates U+2066 to U+2069.
bool IsThreeByteFormatControl(unsigned char lead, unsigned char second, unsigned char third) {
  if (lead != 0xE2) return false;
  if (second == 0x80) return third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE);
  return second == 0x81 && third >= 0xA6 && third <= 0xA9;
}

// Whether the rule keeps the well-formed character of length bytes at text[at].
bool Keeps(const TEscapeRule& rule, const std::string& text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) {
    if (lead == '\\') return rule.keepBackslash;
    if (lead >= 0x20 && lead != 0x7F) return true;
    if (lead == '\t' && rule.keepTab) return true;
    if ((lead == '\v' || lead == '\n') && rule.keepLineBreaks) return true;
    return rule.keepControls;
  }
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (length == 2) {
    // U+0080 to U+009F, the C1 controls, are encoded as 0xC2 0x80 to 0xC2 0x9F; U+061C, the
    // Arabic letter mark, as 0xD8 0x9C.
    if (lead == 0xC2 && second < 0xA0) return rule.keepControls;
    if (lead == 0xD8 && second == 0x9C) return rule.keepFormatControls;
    return true;
  }
  if (length == 3 && IsThreeByteFormatControl(lead, second, static_cast<unsigned char>(text[at + 2]))) {
    return rule.keepFormatControls;
  }
  return true;
}

}  // namespace

void AppendEscapedText(const std::string& text, std::size_t from, const TEscapeRule& rule, std::string& out) {
  for (std::size_t at = from; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    if (length == 0 || !Keeps(rule, text, at, length)) {
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < bytes; ++i) AppendHex(out, static_cast<unsigned char>(text[at + i]));
      at += bytes;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
}

std::string EscapedText(const std::string& text, const TEscapeRule& rule) {
  std::string shown;
  shown.reserve(text.size());
  AppendEscapedText(text, 0, rule, shown);
  return shown;
}

std::string ShowControls(const std::string& text) { return EscapedText(text, TerminalRule()); }

std::string EscapeInvalidUtf8(const std::string& text) { return EscapedText(text, JsonTextRule()); }

}  // namespace NCoreText
