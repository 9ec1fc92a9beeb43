// Character counting of UTF-8 text for the layout: a character is one code point, and a byte that
// is not part of a well-formed sequence counts as one character of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <string>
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

// The byte position after count characters from position, or text.size() when fewer are left.
inline std::size_t AdvanceCharacters(std::string_view text, std::size_t position, std::size_t count) {
  const std::size_t size = text.size();
  const std::size_t asciiEnd = count < size - position ? position + count : size;
  const std::size_t ascii = EndOfAscii(text, position, asciiEnd);
  if (ascii == asciiEnd) return ascii;
  count -= ascii - position;
  position = ascii;
  while (count > 0 && position < size) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    position += byte < 0x80u ? 1 : CharacterLength(text, position);
    --count;
  }
  return position;
}

inline std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t position = 0; position < text.size(); ++count) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    position += byte < 0x80u ? 1 : CharacterLength(text, position);
  }
  return count;
}

// Characters of the text, but no more than limit: lets a fill stop counting at the width.
inline std::size_t CountCharactersUpTo(std::string_view text, std::size_t limit) {
  const std::size_t asciiEnd = std::min(text.size(), limit);
  std::size_t count = EndOfAscii(text, 0, asciiEnd);
  if (count == asciiEnd) return count;
  for (std::size_t position = count; position < text.size() && count < limit; ++count) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    position += byte < 0x80u ? 1 : CharacterLength(text, position);
  }
  return count;
}

// Appends the text left-aligned and filled with spaces to width characters; a longer text is
// appended whole, and a width below 1 appends the text as it is.
inline void AppendPadded(std::string& out, std::string_view text, std::int32_t width) {
  out.append(text);
  if (width < 1) return;
  const std::size_t wanted = static_cast<std::size_t>(width);
  const std::size_t characters = CountCharactersUpTo(text, wanted);
  if (characters < wanted) out.append(wanted - characters, ' ');
}

}  // namespace NUtf8
