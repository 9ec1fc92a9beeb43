// Numbers as a person reads them: sizes in binary units, clock speeds, link rates, durations.
#include "inventory_report/value_units.h"

#include <cmath>
#include <cstdio>

namespace NValueUnits {

namespace {

using NORXNXA20::TCIMValue;

// Pairs the exact text of a unit qualifier with its unit.
struct TQualifierUnit {
  const char* text;
  TUnit unit;
};

// Matched by plain string comparison, so case and every space count: "Byte" or "hertz*10^6" would
// find nothing.
const TQualifierUnit kQualifierUnits[] = {
    {"byte", TUnit::Byte},
    {"hertz * 10^6", TUnit::Megahertz},
    {"bit / second * 10^6", TUnit::MegabitPerSecond},
    {"second", TUnit::Second},
    {"percent", TUnit::Percent},
    {"watt hour * 10^-6", TUnit::MicrowattHour},
    {"ampere hour * 10^-6", TUnit::MicroampereHour},
};

// Each entry is 1024 times the one before. The list starts at KiB because FormatBytes deals with
// sizes below 1024 before it looks here, so index 0 stands for a divisor of 1024.
const char* const kBinaryPrefixes[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};

std::string WithUnit(const std::string& number, const char* unit) { return number + " " + unit; }

// The number scaled down by 1000 into the larger unit once it reaches 1000 of the smaller one.
std::string ScaledByThousand(double number, const char* small, const char* large) {
  // The magnitude decides, so negative numbers scale as well. 2433 MHz becomes 2.433 GHz, while
  // 800 MHz stays as it is.
  if (std::fabs(number) >= 1000.0) {
    return WithUnit(FormatDecimal(number / 1000.0, 3), large);
  }
  return WithUnit(FormatDecimal(number, 3), small);
}

// Only a count of exactly 1 takes the singular; 0 takes the plural.
std::string Plural(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}


// A count that cannot be negative (bytes, seconds); fractions of a real are dropped.
std::optional<std::uint64_t> AsCount(const TCIMValue& value) {
  switch (value.GetType()) {
    case TCIMValue::TType::UnsignedInteger:
      return value.GetUnsigned();
    case TCIMValue::TType::SignedInteger:
      if (value.GetSigned() < 0) return std::nullopt;
      return static_cast<std::uint64_t>(value.GetSigned());
    case TCIMValue::TType::Real: {
      // The range is tested before the cast, since converting a NaN, a negative number of -1 or
      // less, or a too large real to an unsigned integer is undefined. 2.9 passes and becomes 2.
      const double real = value.GetReal();
      // 2^64 is exactly representable; anything at or above it does not fit.
      if (!std::isfinite(real) || real < 0.0 || real >= 18446744073709551616.0) return std::nullopt;
      return static_cast<std::uint64_t>(real);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

TUnit UnitOfQualifier(const std::string& punit) {
  for (const TQualifierUnit& known : kQualifierUnits) {
    if (punit == known.text) return known.unit;
  }
  return TUnit::None;
}

std::string FormatDecimal(double number, int maxDecimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", maxDecimals, number);
  std::string text = buffer;
  // Zeros are stripped only behind a decimal point; without this test "480" would lose its last
  // digit and read "48". "2.50" becomes "2.5", and "3.00" becomes "3." and then "3".
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // A small negative number rounds to a signed zero: -0.04 with one decimal gives "-0.0", which
  // the stripping above leaves as "-0".
  if (text == "-0") text = "0";
  return text;
}

std::string FormatDecimalBytes(std::uint64_t bytes) {
  static const char* const kDecimalUnits[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
  double number = static_cast<double>(bytes);
  std::size_t unit = 0;
  // The limit is 999.5 and not 1000 because a number from there on would print as "1000" without
  // decimals; it moves on to read "1 MB" instead of "1000 kB". The last unit ends the loop
  // whatever the number.
  while (unit + 1 < sizeof kDecimalUnits / sizeof *kDecimalUnits && number >= 999.5) {
    number /= 1000.0;
    ++unit;
  }
  // Three significant digits, with the limits set where rounding would add a digit: 9.994 prints
  // as "9.99", but 9.995 already takes one decimal and prints as "10". Plain bytes are whole
  // numbers and need no decimals.
  const int decimals = unit == 0 || number >= 99.95 ? 0 : (number >= 9.995 ? 1 : 2);
  return WithUnit(FormatDecimal(number, decimals), kDecimalUnits[unit]);
}

std::string FormatBytes(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  std::uint64_t divisor = 1024;
  std::size_t prefix = 0;
  // Finds the largest unit the size reaches. Stopping at the last prefix keeps the divisor at 2^60
  // or below, so the multiplication cannot overflow.
  while (prefix + 1 < sizeof kBinaryPrefixes / sizeof *kBinaryPrefixes && bytes / divisor >= 1024) {
    divisor *= 1024;
    ++prefix;
  }
  // Tenths of the unit, rounded half up; the remainder is below 2^60, so ten of it still fit.
  std::uint64_t tenths = bytes / divisor * 10 + (bytes % divisor * 10 + divisor / 2) / divisor;
  if (tenths >= 10240 && prefix + 1 < sizeof kBinaryPrefixes / sizeof *kBinaryPrefixes) {
    // 1023.95 KiB and more round to 1024.0: the next unit reads better.
    ++prefix;
    // Tenths of the smaller unit become tenths of the next, again rounded half up. 1048525 bytes
    // give 10240 tenths of a KiB, then (10240 + 512) / 1024 = 10 tenths, shown as "1 MiB".
    tenths = (tenths + 512) / 1024;
  }
  const std::uint64_t whole = tenths / 10;
  const unsigned fraction = static_cast<unsigned>(tenths % 10);
  std::string text = std::to_string(whole);
  // A zero tenth is left out. 1536 bytes give 10 + (5120 + 512) / 1024 = 15 tenths, shown as "1.5
  // KiB"; 2048 bytes show as "2 KiB".
  if (fraction != 0) text += "." + std::to_string(fraction);
  return WithUnit(text, kBinaryPrefixes[prefix]);
}

std::string GroupDigits(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three, except at the
    // very start: "1234567" gets one with six and one with three digits left, "123" gets none.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FormatMegahertz(double megahertz) { return ScaledByThousand(megahertz, "MHz", "GHz"); }

std::string FormatMegabitRate(double megabits) { return ScaledByThousand(megabits, "Mb/s", "Gb/s"); }

std::string FormatDuration(std::uint64_t seconds) {
  const std::uint64_t days = seconds / 86400;
  // Each part is what the next larger unit leaves over: 273900 seconds are 3 days, 76 % 24 = 4
  // hours, 4565 % 60 = 5 minutes and 0 seconds.
  const std::uint64_t hours = seconds / 3600 % 24;
  const std::uint64_t minutes = seconds / 60 % 60;
  const std::uint64_t rest = seconds % 60;
  std::string text;
  // Puts a space before each part but the first, so parts that are zero can be skipped freely.
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
  if (days != 0) add(Plural(days, "day", "days"));
  if (hours != 0) add(std::to_string(hours) + " h");
  if (minutes != 0) add(std::to_string(minutes) + " min");
  // The empty text is tested so that a duration of zero still reads "0 s"; 60 seconds read "1 min"
  // without a "0 s" behind it.
  if (days == 0 && (rest != 0 || text.empty())) add(std::to_string(rest) + " s");
  return text;
}

std::optional<std::string> FormatInUnit(const TCIMValue& value, TUnit unit, bool exact) {
  // Nulls and arrays are turned away first, so that the type tests in AsCount and AsReal see
  // single values only.
  if (value.IsNull() || value.IsArray()) return std::nullopt;
  switch (unit) {
    case TUnit::Byte: {
      const std::optional<std::uint64_t> bytes = AsCount(value);
      if (!bytes) return std::nullopt;
      std::string text = FormatBytes(*bytes);
      // Below 1024 FormatBytes already shows the exact count, so it is not repeated.
      if (exact && *bytes >= 1024) text += " (" + GroupDigits(*bytes) + " bytes)";
      return text;
    }
    case TUnit::Second: {
      const std::optional<std::uint64_t> seconds = AsCount(value);
      if (!seconds) return std::nullopt;
      return FormatDuration(*seconds);
    }
    case TUnit::Megahertz:
    case TUnit::MegabitPerSecond:
    case TUnit::Percent:
    case TUnit::MicrowattHour:
    case TUnit::MicroampereHour: {
      // Unlike sizes and durations, these units go through AsReal and may be negative.
      const std::optional<double> number = AsReal(value);
      if (!number) return std::nullopt;
      if (unit == TUnit::Megahertz) return FormatMegahertz(*number);
      if (unit == TUnit::MegabitPerSecond) return FormatMegabitRate(*number);
      if (unit == TUnit::Percent) return WithUnit(FormatDecimal(*number, 1), "%");
      // The value is in millionths of the unit shown: 50000000 microwatt hours read "50 Wh".
      return WithUnit(FormatDecimal(*number / 1e6, 2), unit == TUnit::MicrowattHour ? "Wh" : "Ah");
    }
    case TUnit::None:
      break;
  }
  return std::nullopt;
}

std::optional<double> AsReal(const TCIMValue& value) {
  switch (value.GetType()) {
    case TCIMValue::TType::UnsignedInteger:
      return static_cast<double>(value.GetUnsigned());
    case TCIMValue::TType::SignedInteger:
      return static_cast<double>(value.GetSigned());
    case TCIMValue::TType::Real:
      // Infinities and NaN count as no number, which keeps "inf" and "nan" out of the formatted
      // texts.
      return std::isfinite(value.GetReal()) ? std::optional<double>(value.GetReal()) : std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace NValueUnits
