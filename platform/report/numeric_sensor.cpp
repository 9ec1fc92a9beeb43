// The reading of a numeric sensor as text: CurrentReading scaled by 10^UnitModifier, and its unit.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "text_rules/control_escape.h"
#include "platform/report/property_text.h"
#include "writer/writer.h"

namespace {

using NORXNXA20::TCIMValue;

// Beyond this power of ten a reading is shown as digits with an exponent rather than written
// out, so that a wild modifier cannot make a text of millions of zeros.
constexpr std::int64_t MaxWrittenOutPower = 64;

// The exact decimal text of magnitude × 10^power, without trailing zeros after the point.
std::string ScaleDigits(bool negative, std::uint64_t magnitude, std::int64_t power) {
  std::string digits = std::to_string(magnitude);
  if (magnitude == 0) {
    return digits;
  }
  if (power > MaxWrittenOutPower || power < -MaxWrittenOutPower) {
    return (negative ? "-" : "") + digits + "e" + std::to_string(power);
  }
  if (power >= 0) {
    digits.append(static_cast<std::size_t>(power), '0');
  } else {
    const std::size_t fraction = static_cast<std::size_t>(-power);
    if (digits.size() <= fraction) {
      digits.insert(0, fraction - digits.size() + 1, '0');
    }
    digits.insert(digits.size() - fraction, 1, '.');
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') {
      digits.pop_back();
    }
  }
  return (negative ? "-" : "") + digits;
}

// The shortest fixed-point text that reads back as the same double.
std::string ShortestReal(double value, std::int64_t power) {
  char buffer[512];
  if (power > MaxWrittenOutPower || power < -MaxWrittenOutPower) {
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr) + "e" + std::to_string(power);
  }
  // Dividing by a power of ten keeps 455 × 10^-1 at 45.5 where multiplying by 0.1 would not.
  const double scaled = power >= 0 ? value * std::pow(10.0, static_cast<double>(power))
                                   : value / std::pow(10.0, static_cast<double>(-power));
  std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed);
  if (end.ec != std::errc()) {
    end = std::to_chars(buffer, buffer + sizeof buffer, scaled);
  }
  return std::string(buffer, end.ptr);
}

std::int64_t PowerOfTen(const TCIMValue& modifier) {
  if (modifier.IsArray()) {
    return 0;
  }
  switch (modifier.GetType()) {
    case TCIMValue::TType::SignedInteger:
      return modifier.GetSigned();
    case TCIMValue::TType::UnsignedInteger:
      return modifier.GetUnsigned() > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                                          : static_cast<std::int64_t>(modifier.GetUnsigned());
    default:
      return 0;
  }
}

std::string ReadingText(const TCIMValue& reading, std::int64_t power) {
  if (reading.IsArray()) {
    return NControlEscape::EscapeValueControls(reading.ToString());
  }
  switch (reading.GetType()) {
    case TCIMValue::TType::SignedInteger: {
      const std::int64_t number = reading.GetSigned();
      // The magnitude is taken unsigned so that the most negative number has one.
      const std::uint64_t magnitude =
          number < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
      return ScaleDigits(number < 0, magnitude, power);
    }
    case TCIMValue::TType::UnsignedInteger:
      return ScaleDigits(false, reading.GetUnsigned(), power);
    case TCIMValue::TType::Real:
      return ShortestReal(reading.GetReal(), power);
    default:
      return NControlEscape::EscapeValueControls(reading.ToString());
  }
}

// BaseUnits as text, or as one of the unit codes sensors report.
std::string UnitText(const TCIMValue& units) {
  if (units.IsNull() || units.IsArray()) {
    return std::string();
  }
  std::int64_t code = -1;
  switch (units.GetType()) {
    case TCIMValue::TType::String:
      return NControlEscape::EscapeValueControls(units.GetText());
    case TCIMValue::TType::SignedInteger:
      code = units.GetSigned();
      break;
    case TCIMValue::TType::UnsignedInteger:
      code = units.GetUnsigned() > 1000 ? -1 : static_cast<std::int64_t>(units.GetUnsigned());
      break;
    default:
      return std::string();
  }
  switch (code) {
    case 2:
      return "\xC2\xB0" "C";
    case 5:
      return "V";
    case 6:
      return "A";
    case 7:
      return "W";
    case 19:
      return "RPM";
    default:
      return std::string();
  }
}

}  // namespace

std::string NReportText::NumericSensorText(const NORXNXA20::PCIMInstance& instance, bool valueOnly,
                                          const std::string& readingProperty) {
  if (!instance->HasProperty(readingProperty, NORXNXA20::TCIMContext())) return std::string();
  const TCIMValue reading = instance->GetPropertyValue(readingProperty, NORXNXA20::TCIMContext());
  if (reading.IsNull()) {
    return std::string();
  }
  std::string text = ReadingText(reading, PowerOfTen(instance->GetPropertyValue("UnitModifier", NORXNXA20::TCIMContext())));
  if (valueOnly) {
    return text;
  }
  const std::string unit = UnitText(instance->GetPropertyValue("BaseUnits", NORXNXA20::TCIMContext()));
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

std::string TWriter::GetNumericSensorValue(PCIMInstance instance, bool valueOnly) {
  return NReportText::NumericSensorText(instance, valueOnly);
}
