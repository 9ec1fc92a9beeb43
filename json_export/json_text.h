// JSON texts of the export: strings escaped so that any byte sequence reads back as valid JSON.
#pragma once

#include <string>
#include <string_view>

#include "host/cim_value.h"

namespace NJsonText {

// Appends text as a JSON string, quotes included: the quote and the backslash escaped, every
// control character (and DEL, and the line and paragraph separators U+2028 and U+2029) as an
// escape, and each byte that starts no well-formed UTF-8 character as U+FFFD.
void AppendString(std::string& out, std::string_view text);

// Appends the value as JSON: null, true or false, an integer, a real (a real that JSON cannot
// hold, infinite or not a number, as the string of its text), a string for texts, datetimes and
// references, an array of these for an array.
void AppendValue(std::string& out, const NORXNXA20::TCIMValue& value);

}  // namespace NJsonText
