// Makes an untrusted device string safe to show in a terminal.
#pragma once

#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

// The text with every byte that is not part of a printable UTF-8 character written as a
// visible "\xNN" escape (two upper-case hex digits): control characters (C0, DEL, and the C1
// controls U+0080..U+009F), bytes of invalid, overlong or surrogate sequences, and the
// backslash itself, so that distinct device strings stay distinct. The format controls that
// reorder text stay: the report and the terminal escape them where they show the text.
INVENTORY_API std::string SanitizeDeviceText(const std::string& raw);

}  // namespace NInventory
