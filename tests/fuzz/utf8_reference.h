// A plain UTF-8 reader for the fuzz checks, written apart from the writer's own: the length of
// the character at a position (1 for a byte that starts no well-formed sequence), validity, and
// terminal columns as utf8proc gives them (ASCII and stray bytes 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <utf8proc.h>

namespace NFuzzUtf8 {

inline std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 1;
  unsigned char low = 0x80, high = 0xBF;
  if (lead <= 0x7F) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) { length = 3; low = 0xA0; }
  else if (lead == 0xED) { length = 3; high = 0x9F; }
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) { length = 4; low = 0x90; }
  else if (lead == 0xF4) { length = 4; high = 0x8F; }
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 1;
  if (at + length > text.size()) return 1;
  if (byte(at + 1) < low || byte(at + 1) > high) return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 1;
  }
  return length;
}

inline bool IsValid(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    if (length == 1 && static_cast<unsigned char>(text[at]) > 0x7F) return false;
    at += length;
  }
  return true;
}

inline std::size_t Count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) at += CharacterLength(text, at);
  return count;
}

// The byte position after count characters, or the end.
inline std::size_t Advance(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; count > 0 && at < text.size(); --count) at += CharacterLength(text, at);
  return at;
}

// Columns of the character of length bytes at at.
inline int Width(std::string_view text, std::size_t at, std::size_t length) {
  if (length == 1) return 1;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
  std::uint32_t codePoint = byte(at) & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
  for (std::size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(codePoint));
  return width < 0 ? 0 : width;
}

inline std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    columns += static_cast<std::size_t>(Width(text, at, length));
    at += length;
  }
  return columns;
}

// The byte end of the longest start that fits in columns, zero-width characters after it included.
inline std::size_t Fit(std::string_view text, long long columns) {
  std::size_t at = 0;
  if (columns < 1) return 0;
  while (at < text.size()) {
    const std::size_t length = CharacterLength(text, at);
    const int width = Width(text, at, length);
    if (width > columns) break;
    columns -= width;
    at += length;
  }
  return at;
}

}  // namespace NFuzzUtf8
