// Formatting of times for CIM datetime values and collection samples.
#include "platform/inventory/cim_datetime.h"

#include <ctime>

namespace NInventory {
namespace {

// Breaks seconds since the epoch into UTC calendar parts and writes them as zero-filled decimals,
// either as one CIM datetime text or as separate fields for a collection sample. Both public
// functions go through UniversalTime and Digits, so the two forms agree for the same second.
std::tm UniversalTime(std::int64_t secondsSinceEpoch) {
  const std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}

// The number in decimal, zero-filled to width digits.
std::string Digits(long value, std::size_t width) {
  // The sign comes off before the padding and goes back in front, so -5 at width 4 gives "-0005".
  std::string text = std::to_string(value < 0 ? -value : value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::string FormatCimDateTime(std::int64_t secondsSinceEpoch) {
  const std::tm parts = UniversalTime(secondsSinceEpoch);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 become "2026" and "12".
  return Digits(parts.tm_year + 1900L, 4) + Digits(parts.tm_mon + 1, 2) + Digits(parts.tm_mday, 2) +
         Digits(parts.tm_hour, 2) + Digits(parts.tm_min, 2) + Digits(parts.tm_sec, 2) + ".000000+000";
}

std::vector<std::string> SampleTimeFields(std::int64_t secondsSinceEpoch) {
  const std::tm parts = UniversalTime(secondsSinceEpoch);
  return {Digits(parts.tm_year + 1900L, 4), "-" + Digits(parts.tm_mon + 1, 2), "-" + Digits(parts.tm_mday, 2),
          Digits(parts.tm_hour, 2),         ":" + Digits(parts.tm_min, 2),     ":" + Digits(parts.tm_sec, 2),
          ""};
}

}  // namespace NInventory
