// The quick reading of a namespace file's JSON, one pass over its bytes with no recursion.
#include "namespace_model/namespace_file_scanner.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace NCimreport::NNamespaceFile {

namespace {

constexpr std::size_t unknownSize = static_cast<std::size_t>(-1);  // as the checked parser says

// Bytes a string holds as they are: printable ASCII but the quote and the backslash.
struct TPlainBytes {
  bool plain[256] = {};
  constexpr TPlainBytes() {
    for (int c = 0x20; c < 0x7f; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr TPlainBytes plainBytes;

bool IsPlain(char c) { return plainBytes.plain[static_cast<unsigned char>(c)]; }
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool InRange(char c, unsigned low, unsigned high) {
  const unsigned byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

// The text ends with the string's own NUL, which no rule below takes: no read passes it.
class TScanner {
 public:
  TScanner(const std::string& text, TNamespaceFileStream& events)
      : at(text.c_str()), end(text.c_str() + text.size()), stream(events) {}

  bool Scan() {
    SkipSpace();
    if (static_cast<unsigned char>(*at) == 0xef) return false;  // a byte-order mark, or a fault
    bool wantKey = false;  // the next item is a member's name, else a value
    for (;;) {
      if (wantKey) {
        SkipSpace();
        if (*at != '"' || !String()) return false;
        stream.key(read);
        SkipSpace();
        if (*at != ':') return false;
        ++at;
        wantKey = false;
        continue;
      }
      SkipSpace();
      if (*at == '{' || *at == '[') {
        const char opening = *at++;
        const char closing = opening == '{' ? '}' : ']';
        if (opening == '{') {
          stream.start_object(unknownSize);
        } else {
          stream.start_array(unknownSize);
        }
        SkipSpace();
        if (*at != closing) {
          open.push_back(opening);
          wantKey = opening == '{';
          continue;
        }
        ++at;
        if (opening == '{') {
          stream.end_object();
        } else {
          stream.end_array();
        }
      } else if (!Scalar()) {
        return false;
      }
      // After a value: the next item, the close of its containers, or the end of the text.
      for (;;) {
        SkipSpace();
        if (open.empty()) return at == end;
        if (*at == ',') {
          ++at;
          wantKey = open.back() == '{';
          break;
        }
        if (*at == '}' && open.back() == '{') {
          stream.end_object();
        } else if (*at == ']' && open.back() == '[') {
          stream.end_array();
        } else {
          return false;
        }
        ++at;
        open.pop_back();
      }
    }
  }

 private:
  void SkipSpace() {
    while (IsSpace(*at)) ++at;
  }

  bool Literal(const char* word) {
    const char* from = at;
    for (; *word != '\0'; ++word, ++from) {
      if (*from != *word) return false;
    }
    at = from;
    return true;
  }

  bool Scalar() {
    switch (*at) {
      case '"':
        if (!String()) return false;
        stream.string(read);
        return true;
      case 't':
        if (!Literal("true")) return false;
        stream.boolean(true);
        return true;
      case 'f':
        if (!Literal("false")) return false;
        stream.boolean(false);
        return true;
      case 'n':
        if (!Literal("null")) return false;
        stream.null();
        return true;
      default: return Number();
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number as an integer when it has 64
  // bits, as the checked parser gives it, a real otherwise.
  bool Number() {
    const char* start = at;
    const bool negative = *at == '-';
    if (negative) ++at;
    if (!IsDigit(*at)) return false;
    std::uint64_t magnitude = 0;
    bool fits = true;
    if (*at == '0') {
      ++at;
    } else {
      for (; IsDigit(*at); ++at) {
        const auto digit = static_cast<std::uint64_t>(*at - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) fits = false;
        magnitude = magnitude * 10 + digit;
      }
    }
    bool whole = true;
    if (*at == '.') {
      ++at;
      if (!IsDigit(*at)) return false;
      while (IsDigit(*at)) ++at;
      whole = false;
    }
    if (*at == 'e' || *at == 'E') {
      ++at;
      if (*at == '+' || *at == '-') ++at;
      if (!IsDigit(*at)) return false;
      while (IsDigit(*at)) ++at;
      whole = false;
    }
    if (whole) {
      if (!fits) return false;  // read as a real by the checked parser
      if (!negative) {
        stream.number_unsigned(magnitude);
        return true;
      }
      const auto lowest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
      if (magnitude > lowest) return false;
      stream.number_integer(magnitude == lowest ? std::numeric_limits<std::int64_t>::min()
                                                : -static_cast<std::int64_t>(magnitude));
      return true;
    }
    // Correctly rounded, as the checked parser's conversion; out of range either way is left to it.
    double value = 0;
    const auto converted = std::from_chars(start, at, value);
    if (converted.ec != std::errc() || converted.ptr != at) return false;
    stream.number_float(value, std::string());
    return true;
  }

  // A string after its opening quote, into read: the text itself where it holds no escape,
  // else its characters made in buffer.
  bool String() {
    ++at;
    const char* const start = at;
    bool escaped = false;
    for (;;) {
      const char* from = at;
      while (IsPlain(*at)) ++at;
      if (escaped) buffer.append(from, static_cast<std::size_t>(at - from));
      if (*at == '"') {
        read = escaped ? std::string_view(buffer) : std::string_view(start, static_cast<std::size_t>(at - start));
        ++at;
        return true;
      }
      if (*at == '\\') {
        if (!escaped) buffer.assign(start, static_cast<std::size_t>(at - start));
        escaped = true;
        if (!Escape()) return false;
      } else if (!Utf8Character(escaped)) {
        return false;
      }
    }
  }

  bool Escape() {
    ++at;
    const char c = *at++;
    switch (c) {
      case '"': case '\\': case '/': buffer += c; return true;
      case 'b': buffer += '\b'; return true;
      case 'f': buffer += '\f'; return true;
      case 'n': buffer += '\n'; return true;
      case 'r': buffer += '\r'; return true;
      case 't': buffer += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    std::uint32_t code = 0;
    if (!Hex(code)) return false;
    if (code >= 0xdc00 && code <= 0xdfff) return false;
    if (code >= 0xd800 && code <= 0xdbff) {
      std::uint32_t low = 0;
      if (at[0] != '\\' || at[1] != 'u') return false;
      at += 2;
      if (!Hex(low) || low < 0xdc00 || low > 0xdfff) return false;
      code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
    }
    AppendUtf8(code);
    return true;
  }

  bool Hex(std::uint32_t& code) {
    for (int i = 0; i < 4; ++i, ++at) {
      const char c = *at;
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      code = code * 16 + digit;
    }
    return true;
  }

  void AppendUtf8(std::uint32_t code) {
    if (code < 0x80) {
      buffer += static_cast<char>(code);
    } else if (code < 0x800) {
      buffer += static_cast<char>(0xc0 | (code >> 6));
      buffer += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      buffer += static_cast<char>(0xe0 | (code >> 12));
      buffer += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      buffer += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      buffer += static_cast<char>(0xf0 | (code >> 18));
      buffer += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
      buffer += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      buffer += static_cast<char>(0x80 | (code & 0x3f));
    }
  }

  // One well-formed UTF-8 character of two to four bytes: no overlong form, no surrogate,
  // nothing past U+10FFFF; into buffer when kept.
  bool Utf8Character(bool kept) {
    const unsigned lead = static_cast<unsigned char>(*at);
    std::size_t continuations = 0;
    unsigned low = 0x80;
    unsigned high = 0xbf;  // the range of the byte after the lead
    if (lead >= 0xc2 && lead <= 0xdf) {
      continuations = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      continuations = 2;
      if (lead == 0xe0) low = 0xa0;
      if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      continuations = 3;
      if (lead == 0xf0) low = 0x90;
      if (lead == 0xf4) high = 0x8f;
    } else {
      return false;
    }
    if (!InRange(at[1], low, high)) return false;
    for (std::size_t i = 2; i <= continuations; ++i) {
      if (!InRange(at[i], 0x80, 0xbf)) return false;
    }
    if (kept) buffer.append(at, continuations + 1);
    at += continuations + 1;
    return true;
  }

  const char* at;
  const char* end;  // a NUL byte before it stops the reading as any other fault does
  TNamespaceFileStream& stream;
  std::string buffer;      // the characters of a string with escapes
  std::string_view read;   // the string read last
  std::vector<char> open;  // '{' or '[' of each container open around the next item
};

}  // namespace

bool ScanPlainJson(const std::string& text, TNamespaceFileStream& stream) { return TScanner(text, stream).Scan(); }

}  // namespace NCimreport::NNamespaceFile
