// Formatting of times for CIM datetime values and collection samples.
#include "collector/cim_datetime.h"

#include <ctime>

namespace NInventory {
namespace {

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC.
constexpr std::int64_t kFirstSecond = -62135596800LL;
// Both limits are inclusive. One second later is the year 10000, whose fifth digit would shift the
// later fields of the fixed-width CIM text.
constexpr std::int64_t kLastSecond = 253402300799LL;

// The range check comes before the conversion, so callers get a year of one to four digits or
// nothing. gmtime_r fills the local parts instead of a buffer shared between threads.
std::optional<std::tm> UniversalTime(std::int64_t secondsSinceEpoch) {
  if (secondsSinceEpoch < kFirstSecond || secondsSinceEpoch > kLastSecond) return std::nullopt;
  const std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm parts{};
  if (gmtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  return parts;
}

// The number in decimal, zero-filled to width digits.
std::string Digits(long value, std::size_t width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  // Width is a minimum: 5 at width 2 becomes "05", while a longer number keeps its digits. The
  // sign goes on after the filling, so -5 gives "-05".
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::optional<std::string> FormatCimDateTime(std::int64_t secondsSinceEpoch) {
  const auto time = UniversalTime(secondsSinceEpoch);
  if (!time) return std::nullopt;
  const std::tm& parts = *time;
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give "202612".
  return Digits(parts.tm_year + 1900L, 4) + Digits(parts.tm_mon + 1, 2) + Digits(parts.tm_mday, 2) +
         Digits(parts.tm_hour, 2) + Digits(parts.tm_min, 2) + Digits(parts.tm_sec, 2) + ".000000+000";
}

std::optional<std::vector<std::string>> SampleTimeFields(std::int64_t secondsSinceEpoch) {
  const auto time = UniversalTime(secondsSinceEpoch);
  if (!time) return std::nullopt;
  const std::tm& parts = *time;
  return std::vector<std::string>{Digits(parts.tm_hour, 2), ":" + Digits(parts.tm_min, 2),
                                  ":" + Digits(parts.tm_sec, 2) + " UTC"};
}

}  // namespace NInventory
