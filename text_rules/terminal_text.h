// Text from outside shown on a terminal without a control character reaching it.
#pragma once

#include <cstddef>
#include <string>

namespace NCoreText {

// What an escape keeps besides the printable characters of well-formed UTF-8; every byte of no
// well-formed character is always escaped.
struct TEscapeRule {
  bool keepTab = false;          // the tab, which a layout shows as a space
  bool keepControls = false;     // every control character: C0, DEL and C1
  bool escapeBackslash = false;  // "\" too, so that an escaped text never reads like another
};

// Appends the text from position from on to out, with every byte of no well-formed UTF-8
// character and every character the rule does not keep written as "\xNN", one per byte. The
// one escape of the host core's, the report library's and the collector's texts.
void AppendEscapedText(const std::string& text, std::size_t from, const TEscapeRule& rule, std::string& out);
// The whole text so escaped.
std::string EscapedText(const std::string& text, const TEscapeRule& rule);

// The text with every C0 control (line feed and tab too), DEL, C1 control (U+0080..U+009F)
// and byte that is not part of well-formed UTF-8 written as "\xNN", so that one message stays
// one line and no escape sequence reaches the terminal.
std::string ShowControls(const std::string& text);

// The text with every byte that is not part of well-formed UTF-8 written as "\xNN", and all
// else, control characters too, kept: text that a JSON or UTF-8 consumer accepts.
std::string EscapeInvalidUtf8(const std::string& text);

}  // namespace NCoreText
