// Text from outside shown on a terminal without a control character reaching it.
#include "platform/nxacore/terminal_text.h"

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

// The text with the characters that keep(lead byte, length) refuses, and every byte of no
// well-formed character, written as "\xNN".
template <typename TKeep>
std::string Escape(const std::string& text, TKeep keep) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    if (length == 0 || !keep(text, at, length)) {
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < bytes; ++i) AppendHex(shown, static_cast<unsigned char>(text[at + i]));
      at += bytes;
    } else {
      shown.append(text, at, length);
      at += length;
    }
  }
  return shown;
}

}  // namespace

std::string ShowControls(const std::string& text) {
  return Escape(text, [](const std::string& bytes, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (length == 1) return lead >= 0x20 && lead != 0x7F;
    return !(length == 2 && lead == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0);
  });
}

std::string EscapeInvalidUtf8(const std::string& text) {
  return Escape(text, [](const std::string&, std::size_t, std::size_t) { return true; });
}

}  // namespace NCoreText
