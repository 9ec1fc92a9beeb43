// Text from outside shown on a terminal without a control character reaching it.
#pragma once

#include <string>

#include "host/visibility.h"

namespace NCoreText {

// The text with every C0 control (line feed and tab too), DEL, C1 control (U+0080..U+009F)
// and byte that is not part of well-formed UTF-8 written as "\xNN", so that one message stays
// one line and no escape sequence reaches the terminal.
HOST_API std::string ShowControls(const std::string& text);

// The text with every byte that is not part of well-formed UTF-8 written as "\xNN", and all
// else, control characters too, kept: text that a JSON or UTF-8 consumer accepts.
HOST_API std::string EscapeInvalidUtf8(const std::string& text);

}  // namespace NCoreText
