// Escaping of device strings: everything but printable, well-formed UTF-8 becomes "\xNN".
#include "platform/inventory/device_text.h"

#include <cstddef>

namespace NInventory {
namespace {

void AppendEscape(std::string& out, unsigned char byte) {
  static const char hexDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += hexDigits[byte >> 4];
  out += hexDigits[byte & 0x0F];
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text[at], or 0 when it is not one.
std::size_t WellFormedLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char secondMin = 0x80, secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;  // overlong
    if (lead == 0xED) secondMax = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;  // overlong
    if (lead == 0xF4) secondMax = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (left < length || byte(1) < secondMin || byte(1) > secondMax) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

}  // namespace

std::string SanitizeDeviceText(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  std::size_t at = 0;
  while (at < raw.size()) {
    const unsigned char lead = static_cast<unsigned char>(raw[at]);
    const std::size_t length = WellFormedLength(raw, at);
    const bool c1Control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(raw[at + 1]) < 0xA0;
    if (length == 0 || c1Control) {
      // A C1 control is escaped byte by byte, like an invalid sequence.
      const std::size_t bytes = c1Control ? 2 : 1;
      for (std::size_t i = 0; i < bytes; ++i) AppendEscape(out, static_cast<unsigned char>(raw[at + i]));
      at += bytes;
    } else if (length == 1 && (lead < 0x20 || lead == 0x7F || lead == '\\')) {
      AppendEscape(out, lead);
      ++at;
    } else {
      out.append(raw, at, length);
      at += length;
    }
  }
  return out;
}

}  // namespace NInventory
