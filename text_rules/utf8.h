// Terminal columns of UTF-8 text for the layout: a character takes the columns that utf8proc gives
// it (wide and fullwidth 2, combining and zero-width 0, others 1), an ASCII character (controls
// too) always 1, and a byte that starts no well-formed sequence is a character of 1 column.
#pragma once

#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace NUtf8 {

inline bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Bytes of the character that starts at position (position < text.size()): the length of a
// well-formed sequence, else 1, so that no cut ever falls inside a valid multi-byte character.
inline std::size_t CharacterLength(std::string_view text, std::size_t position) {
  const unsigned char lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80u) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80u;  // range of the second byte, which excludes overlong and surrogate forms
  unsigned char high = 0xBFu;
  if (lead >= 0xC2u && lead <= 0xDFu) {
    length = 2;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    length = 3;
    if (lead == 0xE0u) low = 0xA0u;
    if (lead == 0xEDu) high = 0x9Fu;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    length = 4;
    if (lead == 0xF0u) low = 0x90u;
    if (lead == 0xF4u) high = 0x8Fu;
  } else {
    return 1;
  }
  if (text.size() - position < length) return 1;
  const unsigned char second = static_cast<unsigned char>(text[position + 1]);
  if (second < low || second > high) return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[position + i]))) return 1;
  }
  return length;
}

// One character: its bytes and its columns.
struct TCharacter {
  std::size_t length;
  std::int32_t columns;
};

// The character at position (position < text.size()).
inline TCharacter CharacterAt(std::string_view text, std::size_t position) {
  const unsigned char lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80u) return {1, 1};
  const std::size_t length = CharacterLength(text, position);
  if (length == 1) return {1, 1};  // a stray byte
  utf8proc_int32_t codePoint = 0;
  utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + position),
                   static_cast<utf8proc_ssize_t>(length), &codePoint);
  return {length, std::max(0, utf8proc_charwidth(codePoint))};
}

// The first byte at or after position and before end that is not ASCII, else end. Report text is
// mostly ASCII, so this runs eight bytes at a time.
inline std::size_t EndOfAscii(std::string_view text, std::size_t position, std::size_t end) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  while (end - position >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + position, sizeof word);
    if ((word & kHighBits) != 0) break;
    position += sizeof word;
  }
  while (position < end && static_cast<unsigned char>(text[position]) < 0x80u) ++position;
  return position;
}

// Columns of the text, but no more than limit: lets a fill stop counting at the width.
inline std::size_t ColumnsUpTo(std::string_view text, std::size_t limit) {
  const std::size_t asciiEnd = std::min(text.size(), limit);
  std::size_t position = EndOfAscii(text, 0, asciiEnd);
  std::size_t columns = position;
  while (position < text.size() && columns < limit) {
    const TCharacter character = CharacterAt(text, position);
    position += character.length;
    columns += static_cast<std::size_t>(character.columns);
  }
  return std::min(columns, limit);
}

inline std::size_t Columns(std::string_view text) { return ColumnsUpTo(text, text.size() * 2); }

// Past the zero-width characters that start at position: they stay with the character before them.
inline std::size_t SkipZeroWidth(std::string_view text, std::size_t position) {
  while (position < text.size() && static_cast<unsigned char>(text[position]) >= 0x80u) {
    const TCharacter character = CharacterAt(text, position);
    if (character.columns != 0) break;
    position += character.length;
  }
  return position;
}

// The end of the longest piece from position that fits in columns without splitting a character,
// the zero-width characters after its last character included; position itself for columns < 1.
inline std::size_t FitColumns(std::string_view text, std::size_t position, std::int64_t columns) {
  if (columns < 1) return position;
  const std::size_t start = position;
  const std::size_t size = text.size();
  const std::size_t asciiEnd = static_cast<std::uint64_t>(columns) < size - position ? position + static_cast<std::size_t>(columns) : size;
  position = EndOfAscii(text, position, asciiEnd);
  std::int64_t left = columns - static_cast<std::int64_t>(position - start);
  while (position < size) {
    const TCharacter character = CharacterAt(text, position);
    if (character.columns > left) break;
    left -= character.columns;
    position += character.length;
  }
  return position;
}

// Past the character at position and the zero-width characters after it.
inline std::size_t AfterCharacter(std::string_view text, std::size_t position) {
  if (position >= text.size()) return position;
  return SkipZeroWidth(text, position + CharacterLength(text, position));
}

}  // namespace NUtf8
