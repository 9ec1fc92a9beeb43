// Texts from the namespace made safe for the report file: control characters shown as "\xNN".
#include "text_rules/control_escape.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text_rules/terminal_text.h"

namespace NControlEscape {

namespace {

bool IsPlainAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F && byte != '\\'; }

// The length of the printable ASCII without a backslash that starts the text, eight bytes at a
// time: a word passes when none of its bytes is below 0x20, above 0x7E or a backslash. A word
// with any other byte goes byte by byte, and the escape looks at the rest.
std::size_t PlainAsciiLength(const std::string& text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t plain = 0;
  while (text.size() - plain >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + plain, sizeof word);
    const std::uint64_t belowSpace = (word - kOnes * 0x20u) & ~word & kHighBits;
    const std::uint64_t aboveTilde = ((word + kOnes * (0x7Fu - 0x7Eu)) | word) & kHighBits;
    const std::uint64_t backslashes = word ^ (kOnes * static_cast<unsigned char>('\\'));
    const std::uint64_t backslash = (backslashes - kOnes) & ~backslashes & kHighBits;
    if ((belowSpace | aboveTilde | backslash) != 0) break;
    plain += sizeof word;
  }
  while (plain < text.size() && IsPlainAscii(static_cast<unsigned char>(text[plain]))) ++plain;
  return plain;
}

std::string Escaped(std::string text, const NCoreText::TEscapeRule& rule) {
  // Most texts are plain printable ASCII, which passes as it is, found in one pass.
  const std::size_t plain = PlainAsciiLength(text);
  if (plain == text.size()) return text;
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, plain);
  NCoreText::AppendEscapedText(text, plain, rule, out);
  return out;
}

}  // namespace

std::string EscapeControls(std::string text) { return Escaped(std::move(text), NCoreText::ReportLabelRule()); }

std::string EscapeValueControls(std::string text) { return Escaped(std::move(text), NCoreText::ReportValueRule()); }

std::string DecodeHexEscapes(const std::string& text) {
  const auto hexDigit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\' && at + 3 < text.size() && text[at + 1] == 'x' && hexDigit(text[at + 2]) >= 0 &&
        hexDigit(text[at + 3]) >= 0) {
      decoded += static_cast<char>(hexDigit(text[at + 2]) * 16 + hexDigit(text[at + 3]));
      at += 3;
    } else {
      decoded += text[at];
    }
  }
  return decoded;
}

void AppendEscapedValueControls(const std::string& text, std::string& out) {
  const std::size_t plain = PlainAsciiLength(text);
  out.append(text, 0, plain);
  NCoreText::AppendEscapedText(text, plain, NCoreText::ReportValueRule(), out);
}

}  // namespace NControlEscape
