// Device strings: each ill-formed UTF-8 sequence becomes U+FFFD, each control "\xNN".
#include "collector/device_text.h"

#include <cstddef>

#include "text_rules/terminal_text.h"

namespace NInventory {

namespace {

const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The bytes of the well-formed character at text[at], or 0 with subpart set to how many bytes
// from at form the longest start of one (at least 1), which one replacement stands for.
std::size_t CharacterLength(const std::string& text, std::size_t at, std::size_t& subpart) {
  const auto lead = static_cast<unsigned char>(text[at]);
  subpart = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, which rules out overlong forms and surrogates
  unsigned char high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (i == 1 ? !InRange(next, low, high) : !InRange(next, 0x80, 0xBF)) return 0;
    subpart = i + 1;
  }
  return length;
}

// A byte the device got wrong is no byte of its name: the replacement character says so, where
// "\xFF" would read as four characters of the name and is escaped again wherever it is shown.
std::string ReplaceIllFormed(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t at = 0; at < raw.size();) {
    std::size_t subpart = 1;
    const std::size_t length = CharacterLength(raw, at, subpart);
    if (length == 0) {
      text += kReplacement;
      at += subpart;
    } else {
      text.append(raw, at, length);
      at += length;
    }
  }
  return text;
}

}  // namespace

std::string SanitizeDeviceText(const std::string& raw) {
  // The format controls stay, as in any other namespace text: the report and the terminal
  // escape them where they are shown.
  NCoreText::TEscapeRule rule = NCoreText::TerminalRule();
  rule.keepFormatControls = true;
  return NCoreText::EscapedText(ReplaceIllFormed(raw), rule);
}

}  // namespace NInventory
