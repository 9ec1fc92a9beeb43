// Text from outside shown on a terminal or in the report without a control character reaching it.
#pragma once

#include <cstddef>
#include <string>


namespace NCoreText {

// What an escape keeps besides the printable characters of well-formed UTF-8; every byte of no
// well-formed character is always escaped. By default everything else that could change how the
// text is shown is escaped too: the controls, the backslash (so that an escape never reads like
// text of the input) and the format controls that reorder or hide the text around them.
struct TEscapeRule {
  bool keepTab = false;             // the tab, which the report's layout shows as a space
  bool keepLineBreaks = false;      // vertical tab and line feed, the line breaks of a value's cell
  bool keepControls = false;        // every control character: C0, DEL and C1
  bool keepBackslash = false;       // "\" as it is
  bool keepFormatControls = false;  // the bidirectional embeddings, overrides, isolates and marks
};

// The rule of each caller, so that every escape of the system is one of these.
// Standard error: one message stays one line and moves no cursor.
constexpr TEscapeRule TerminalRule() { return TEscapeRule(); }
// Labels, headings, names and every other text of the report that is not a value.
constexpr TEscapeRule ReportLabelRule() {
  TEscapeRule rule;
  rule.keepTab = true;
  return rule;
}
// Value texts of the report: their vertical tabs and line feeds still break their cells' lines.
constexpr TEscapeRule ReportValueRule() {
  TEscapeRule rule;
  rule.keepTab = true;
  rule.keepLineBreaks = true;
  return rule;
}
// Texts stored in a saved namespace: only the bytes JSON cannot hold.
constexpr TEscapeRule JsonTextRule() {
  TEscapeRule rule;
  rule.keepControls = true;
  rule.keepBackslash = true;
  rule.keepFormatControls = true;
  return rule;
}

// Appends the text from position from on to out, with every byte of no well-formed UTF-8
// character and every character the rule does not keep written as "\xNN", one per byte (so
// U+202E is "\xE2\x80\xAE" and a backslash "\x5C"). The one escape of the host core's, the
// report library's and the collector's texts.
void AppendEscapedText(const std::string& text, std::size_t from, const TEscapeRule& rule, std::string& out);
// The whole text so escaped.
std::string EscapedText(const std::string& text, const TEscapeRule& rule);

// The text by TerminalRule: every C0 control (line feed and tab too), DEL, C1 control
// (U+0080..U+009F), backslash, format control that reorders or hides text, and byte that is not
// part of well-formed UTF-8 written as "\xNN", so that one message stays one line, shows in the
// order it was written, and no escape sequence reaches the terminal.
std::string ShowControls(const std::string& text);

// The text by JsonTextRule: every byte that is not part of well-formed UTF-8 written as "\xNN",
// and all else kept: text that a JSON or UTF-8 consumer accepts.
std::string EscapeInvalidUtf8(const std::string& text);

}  // namespace NCoreText
