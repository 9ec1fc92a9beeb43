// Numbers as a person reads them: sizes in binary units, clock speeds, link rates, durations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/cim_value.h"

namespace NValueUnits {

// The units a property declaration names with its "PUnit" qualifier.
enum class TUnit { None, Byte, Megahertz, MegabitPerSecond, Second, Percent, MicrowattHour, MicroampereHour };

// The unit of a "PUnit" text; None for a text this report does not know.
TUnit UnitOfQualifier(const std::string& punit);

// "0 B", "1023 B", "1 KiB", "1.5 GiB", "16 EiB": one decimal at most, the largest unit below 1024.
std::string FormatBytes(std::uint64_t bytes);
// A number value as a real: unsigned, signed or a finite real; nothing for any other value.
std::optional<double> AsReal(const NORXNXA20::TCIMValue& value);

// "512 B", "1.92 TB", "480 GB", "61.5 GB": decimal units, as the makers of disks print them,
// three significant digits.
std::string FormatDecimalBytes(std::uint64_t bytes);
// "25,270,329,344": the digits in groups of three.
std::string GroupDigits(std::uint64_t number);
// "800 MHz", "1.5 GHz", "2.433 GHz".
std::string FormatMegahertz(double megahertz);
// "100 Mb/s", "1.5 Mb/s", "1 Gb/s", "2.5 Gb/s".
std::string FormatMegabitRate(double megabits);
// "0 s", "3 h 25 min 45 s", "3 days 4 h 5 min": seconds are left out once a day has passed.
std::string FormatDuration(std::uint64_t seconds);
// A decimal with at most maxDecimals digits after the point, trailing zeros dropped ("2.5", "3").
std::string FormatDecimal(double number, int maxDecimals);

// The value in its unit; with exact set, a size also shows its exact count of bytes
// ("23.5 GiB (25,270,329,344 bytes)"). Nothing for a value that is not a number, a negative
// size or duration, or a unit of None.
std::optional<std::string> FormatInUnit(const NORXNXA20::TCIMValue& value, TUnit unit, bool exact);

}  // namespace NValueUnits
