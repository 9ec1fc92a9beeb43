// Texts from the namespace made safe for the report file: control characters shown as "\xNN".
#include "text_rules/control_escape.h"

#include <cstdint>
#include <cstring>

#include "text_rules/terminal_text.h"

namespace NControlEscape {

namespace {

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

// The report's texts keep their tabs: the layout shows a tab as a space.
NCoreText::TEscapeRule ReportRule() {
  NCoreText::TEscapeRule rule;
  rule.keepTab = true;
  return rule;
}

}  // namespace

std::string EscapeControls(std::string text) {
  // Most texts are plain printable ASCII, which passes as it is, found in one pass.
  const std::size_t plain = PlainAsciiLength(text);
  if (plain == text.size()) return text;
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, plain);
  NCoreText::AppendEscapedText(text, plain, ReportRule(), out);
  return out;
}

void AppendEscapedControls(const std::string& text, std::string& out) {
  const std::size_t plain = PlainAsciiLength(text);
  out.append(text, 0, plain);
  NCoreText::AppendEscapedText(text, plain, ReportRule(), out);
}

}  // namespace NControlEscape
