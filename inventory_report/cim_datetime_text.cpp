// CIM datetimes as a person reads them: "2026-12-24 01:55:57 UTC", intervals as durations.
#include "inventory_report/cim_datetime_text.h"

#include <cstdint>
#include <cstdio>

#include "inventory_report/value_units.h"

namespace NDateTimeText {

namespace {

// Turns a 25-character CIM datetime into readable text, or into nothing when it is malformed.
// FormatCimDateTime hands a text with a colon at position 21 to FormatInterval; otherwise it
// counts the local time in seconds from 1970, takes off the offset and turns the result back into
// a calendar date. The length check has to come first, because Digits and the fixed positions
// index the text without testing its bounds.
constexpr std::size_t kDateTimeLength = 25;  // yyyymmddhhmmss.mmmmmm+UUU
constexpr std::int64_t kSecondsPerDay = 86400;

// The number of the digits text[first, first + count), or -1 when one of them is no digit.
std::int64_t Digits(const std::string& text, std::size_t first, std::size_t count) {
  std::int64_t number = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be known to be 1 to 12, as it indexes the table.
std::int64_t DaysInMonth(std::int64_t year, std::int64_t month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the civil date, and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // January and February count as the end of the year before, so a leap day is the last day of a
  // year that starts on 1 March.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Days since 1 March: 0 for 1 March itself, 306 for 1 January.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 1970-01-01 the era is 4 and dayOfEra 135080, so the sum is 0.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, std::int64_t& month, std::int64_t& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives whole years.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  // The index counts from March, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  month = monthIndex + (monthIndex < 10 ? 3 : -9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

std::optional<std::string> FormatInterval(const std::string& text) {
  const std::int64_t days = Digits(text, 0, 8);
  const std::int64_t hours = Digits(text, 8, 2);
  const std::int64_t minutes = Digits(text, 10, 2);
  const std::int64_t seconds = Digits(text, 12, 2);
  // The microseconds must be digits but do not enter the result.
  if (days < 0 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
      Digits(text, 15, 6) < 0 || text.compare(21, 4, ":000") != 0) {
    return std::nullopt;
  }
  // "00000003040500.000000:000" gives 259200 + 14400 + 300 = 273900 seconds.
  return NValueUnits::FormatDuration(static_cast<std::uint64_t>(days * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds));
}

}  // namespace

std::optional<std::string> FormatCimDateTime(const std::string& text) {
  if (text.size() != kDateTimeLength || text[14] != '.') return std::nullopt;
  if (text[21] == ':') return FormatInterval(text);
  const std::int64_t year = Digits(text, 0, 4);
  const std::int64_t month = Digits(text, 4, 2);
  const std::int64_t day = Digits(text, 6, 2);
  const std::int64_t hour = Digits(text, 8, 2);
  const std::int64_t minute = Digits(text, 10, 2);
  const std::int64_t second = Digits(text, 12, 2);
  const std::int64_t offset = Digits(text, 22, 3);
  const char sign = text[21];
  // The month's range is tested before DaysInMonth is called, and a field that is no digit arrives
  // as -1 and fails its lower bound.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59 || Digits(text, 15, 6) < 0 || offset < 0 ||
      (sign != '+' && sign != '-')) {
    return std::nullopt;
  }
  // The local time is UTC plus the offset, so UTC is the local time less it.
  const std::int64_t local = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  // 02:55:57 with "+060" loses 3600 seconds and becomes 01:55:57 UTC.
  const std::int64_t utc = local - (sign == '+' ? offset : -offset) * 60;
  // Rounds down for times before 1970 too: -1 gives day -1 and second 86399, where plain division
  // would give day 0 and second -1.
  const std::int64_t days = utc >= 0 ? utc / kSecondsPerDay : (utc - kSecondsPerDay + 1) / kSecondsPerDay;
  const std::int64_t secondOfDay = utc - days * kSecondsPerDay;
  std::int64_t utcYear = 0;
  std::int64_t utcMonth = 0;
  std::int64_t utcDay = 0;
  CivilFromDays(days, utcYear, utcMonth, utcDay);
  // The offset can move a valid local time out of the four-digit years, as 0001-01-01 00:00 with
  // "+060" does.
  if (utcYear < 1 || utcYear > 9999) return std::nullopt;
  // Room for any int in every field, so that no field can be cut whatever the compiler proves.
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d UTC", static_cast<int>(utcYear),
                static_cast<int>(utcMonth), static_cast<int>(utcDay), static_cast<int>(secondOfDay / 3600),
                static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
  return std::string(buffer);
}

}  // namespace NDateTimeText
