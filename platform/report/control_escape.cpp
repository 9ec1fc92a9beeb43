// Texts from the namespace made safe for the report file: control characters shown as "\xNN".
#include "platform/report/control_escape.h"

#include <cstdint>
#include <cstring>

#include "writer/utf8.h"

namespace NControlEscape {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

bool IsPlainAscii(unsigned char byte) { return byte == '\t' || (byte >= 0x20 && byte < 0x7F); }

// The length of the printable ASCII that starts the text, eight bytes at a time: a word passes
// when none of its bytes is below 0x20 or above 0x7E. A word with a tab goes byte by byte.
std::size_t PlainAsciiLength(const std::string& text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t plain = 0;
  while (text.size() - plain >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + plain, sizeof word);
    const std::uint64_t belowSpace = (word - kOnes * 0x20u) & ~word & kHighBits;
    const std::uint64_t aboveTilde = ((word + kOnes * (0x7Fu - 0x7Eu)) | word) & kHighBits;
    if ((belowSpace | aboveTilde) != 0) break;
    plain += sizeof word;
  }
  while (plain < text.size() && IsPlainAscii(static_cast<unsigned char>(text[plain]))) ++plain;
  return plain;
}

}  // namespace

namespace {

// Appends the text from position on, escaped.
void AppendEscapedFrom(const std::string& text, std::size_t position, std::string& out) {
  while (position < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) {
      if (IsPlainAscii(byte)) {
        out += static_cast<char>(byte);
      } else {
        AppendEscaped(out, byte);
      }
      ++position;
      continue;
    }
    const std::size_t length = NUtf8::CharacterLength(text, position);
    // U+0080 to U+009F, the C1 controls, are encoded as 0xC2 0x80 to 0xC2 0x9F.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[position + 1]) < 0xA0;
    if (length == 1 || c1) {
      for (std::size_t i = 0; i < length; ++i) AppendEscaped(out, static_cast<unsigned char>(text[position + i]));
    } else {
      out.append(text, position, length);
    }
    position += length;
  }
}

}  // namespace

std::string EscapeControls(std::string text) {
  // Most texts are plain printable ASCII, which passes as it is, found in one pass.
  const std::size_t plain = PlainAsciiLength(text);
  if (plain == text.size()) return text;
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, plain);
  AppendEscapedFrom(text, plain, out);
  return out;
}

void AppendEscapedControls(const std::string& text, std::string& out) {
  const std::size_t plain = PlainAsciiLength(text);
  out.append(text, 0, plain);
  AppendEscapedFrom(text, plain, out);
}

}  // namespace NControlEscape
