// Makes an untrusted device string safe to show in a terminal and well-formed for the namespace.
#pragma once

#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

// The text with every ill-formed UTF-8 sequence (a stray continuation byte, a byte that starts no
// character, an overlong form, a surrogate, a code point past U+10FFFF, a character cut short)
// replaced by U+FFFD, the replacement character, once per maximal subpart as Unicode recommends
// ("\xE2\x82" before "A" is one replacement, "\xC0\xAF" two), and then every control character
// (C0, DEL, and the C1 controls U+0080..U+009F) and the backslash itself written as a visible
// "\xNN" escape (two upper-case hex digits), so that distinct device strings stay distinct. The
// format controls that reorder text stay: the report and the terminal escape them where they
// show the text.
INVENTORY_API std::string SanitizeDeviceText(const std::string& raw);

}  // namespace NInventory
