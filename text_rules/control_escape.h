// Texts from the namespace made safe for the report file: control characters shown as "\xNN".
#pragma once

#include <string>

namespace NControlEscape {

// The text with every C0 control character but the tab, DEL, every C1 control character and
// every byte that is not part of well-formed UTF-8 written as "\xNN", one per byte, so that no
// escape sequence, carriage return or line feed of the input reaches the file. A tab stays: the
// layout shows it as a space.
std::string EscapeControls(std::string text);
// Appends EscapeControls of the text to out, without a text of its own between.
void AppendEscapedControls(const std::string& text, std::string& out);

}  // namespace NControlEscape
