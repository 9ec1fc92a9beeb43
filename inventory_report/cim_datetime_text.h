// CIM datetimes as a person reads them: "2026-12-24 01:55:57 UTC", intervals as durations.
#pragma once

#include <optional>
#include <string>

namespace NDateTimeText {

// A timestamp "yyyymmddhhmmss.mmmmmm+UUU" (UUU the offset from UTC in minutes) as the UTC time
// "yyyy-mm-dd hh:mm:ss UTC", the offset applied; an interval "ddddddddhhmmss.mmmmmm:000" as a
// duration ("3 days 4 h 5 min"). Nothing for a text of another form, a field out of range, or a
// time that falls outside the years 0001 to 9999 once in UTC.
std::optional<std::string> FormatCimDateTime(const std::string& text);

}  // namespace NDateTimeText
