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
// holds any: eight bytes at a time pass at once when none of them is below 0x0C.
inline void WriteLineBreaksAsSpaces(std::string& text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  constexpr unsigned char kAboveLineBreaks = 0x0C;  // tab 0x09, line feed 0x0A, vertical tab 0x0B
  std::size_t position = from;
  while (position < text.size()) {
    if (text.size() - position >= sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + position, sizeof word);
      if (((word - kOnes * kAboveLineBreaks) & ~word & kHighBits) == 0) {
        position += sizeof word;
        continue;
      }
    }
    const std::size_t end = std::min(text.size(), position + sizeof(std::uint64_t));
    for (; position < end; ++position) {
      char& c = text[position];
      if (c == kTab || c == kVerticalTab || c == kLineFeed) c = kFill;
    }
  }
}

// Appends text to out as the file shows it.
inline void AppendWritten(std::string& out, std::string_view text) {
  const std::size_t from = out.size();
  out.append(text);
  WriteLineBreaksAsSpaces(out, from);
}

}  // namespace NTextLayout
