// Texts from the namespace made safe for the report file: control characters shown as "\xNN".
#pragma once

#include <string>

namespace NControlEscape {

// A label, heading, name or any other text of the report that is not a value: every C0 control
// character but the tab, DEL, every C1 control character, the backslash, the format controls
// that reorder or hide text (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and
// every byte that is not part of well-formed UTF-8 written as "\xNN", one per byte, so that no
// escape sequence, carriage return or line feed of the input reaches the file and every escape
// reads one way. A tab stays: the layout shows it as a space. Escaping a text twice shows its
// escapes as text: each text is escaped once, where it is taken from the namespace.
std::string EscapeControls(std::string text);

// A value text (property values, array elements, associated values, sensor readings): the same,
// but a vertical tab and a line feed stay too, so that they break the value's cell.
std::string EscapeValueControls(std::string text);
// Appends EscapeValueControls of the text to out, without a text of its own between.
void AppendEscapedValueControls(const std::string& text, std::string& out);

// Each "\xNN" of the text (two hex digits) as the byte NN, anything else as it stands: the text
// whose escapes above read as text, when no cut of it fell inside an escape.
std::string DecodeHexEscapes(const std::string& text);

}  // namespace NControlEscape
