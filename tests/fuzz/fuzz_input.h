// TFuzzInput: decodes a fuzzer's bytes into numbers, choices and texts; an exhausted input gives
// zeros and empty texts, so every byte string is a valid program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>
#include <string_view>

class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* bytes, std::size_t length) : data(bytes), size(length) {}

  bool Empty() const { return position >= size; }

  std::uint8_t Byte() { return Empty() ? 0 : data[position++]; }
  bool Flag() { return (Byte() & 1u) != 0; }

  // A number in [low, high]; both ends are reachable.
  std::int32_t Number(std::int32_t low, std::int32_t high) {
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
    std::uint64_t raw = 0;
    for (std::uint64_t reach = 1; reach < span && reach != 0; reach <<= 8) raw = (raw << 8) | Byte();
    return static_cast<std::int32_t>(std::int64_t{low} + static_cast<std::int64_t>(raw % span));
  }

  // The raw bytes of a text of up to maxLength bytes.
  std::string RawText(std::size_t maxLength) {
    const std::size_t length = static_cast<std::size_t>(Number(0, static_cast<std::int32_t>(maxLength)));
    std::string text;
    while (text.size() < length && !Empty()) text += static_cast<char>(Byte());
    return text;
  }

  // A cell text of up to maxPieces pieces, each drawn from what trips layout code: letters,
  // blanks, the line-break separator, tabs, line feeds, carriage returns, NUL, multi-byte
  // characters, broken sequences, or a raw byte.
  std::string CellText(std::size_t maxPieces) {
    static constexpr std::string_view pieces[] = {
        "a", "Zz", "0123456789", " ", "\t", "\v", " \v ", "\n", "\r", "\r\n", std::string_view("\0", 1),
        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3", "\xE2\x82", "\xFF", "\x80", "\xED\xA0\x80",
        "long text without any break in it at all",
    };
    constexpr std::size_t pieceKinds = sizeof pieces / sizeof pieces[0];
    const std::size_t count = static_cast<std::size_t>(Number(0, static_cast<std::int32_t>(maxPieces)));
    std::string text;
    for (std::size_t i = 0; i < count && !Empty(); ++i) {
      const std::uint8_t choice = Byte();
      if (choice < pieceKinds) {
        text += pieces[choice];
      } else if (choice < 0xC0) {
        text += static_cast<char>('a' + choice % 26);
      } else {
        text += static_cast<char>(Byte());
      }
    }
    return text;
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
};
