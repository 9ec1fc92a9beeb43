// What a cell or heading text becomes in the file: the tab, vertical tab and line feed still in
// it are written as one space each, so that no control character of a text reaches the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "writer/layout.h"

namespace NTextLayout {

// Writes every tab, vertical tab and line feed of text from position from on as a space. Each
// takes 1 column before and after, so the widths the layout counted stay. Report text rarely
// holds any: eight bytes at a time pass at once when none of them is below 0x0C, four words to
// a test while they last, and the last word of a text is tested over the one before it rather
// than byte by byte.
inline void WriteLineBreaksAsSpaces(std::string& text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  constexpr unsigned char kAboveLineBreaks = 0x0C;  // tab 0x09, line feed 0x0A, vertical tab 0x0B
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  // Not zero exactly when a byte of the word at at is below 0x0C.
  const auto lowBytes = [&](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return (word - kOnes * kAboveLineBreaks) & ~word & kHighBits;
  };
  const auto writeAsSpaces = [&](std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at < end; ++at) {
      char& c = text[at];
      if (c == kTab || c == kVerticalTab || c == kLineFeed) c = kFill;
    }
  };
  const std::size_t size = text.size();
  std::size_t position = from;
  if (size - position >= kWord) {
    for (;;) {
      while (size - position >= 4 * kWord &&
             (lowBytes(position) | lowBytes(position + kWord) | lowBytes(position + 2 * kWord) |
              lowBytes(position + 3 * kWord)) == 0) {
        position += 4 * kWord;
      }
      while (size - position >= kWord && lowBytes(position) == 0) position += kWord;
      if (size - position < kWord) {
        // The bytes tested twice hold no line break any more.
        if (position < size && lowBytes(size - kWord) == 0) position = size;
        break;
      }
      writeAsSpaces(position, position + kWord);
      position += kWord;
    }
  }
  writeAsSpaces(position, size);
}

// Appends text to out as the file shows it.
inline void AppendWritten(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  out.append(text);
  WriteLineBreaksAsSpaces(out, from);
}

}  // namespace NTextLayout
