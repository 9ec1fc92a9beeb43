// The page width a host hands the plug-in: the context entry "width", a decimal integer. The
// writer lays its tables out on it, the report library breaks and sizes cells for it, and the
// host program writes it; all three read it here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/cim_objects.h"
#include "host/cim_value.h"

namespace NPageWidth {

// The context entry's name.
inline constexpr char kContextKey[] = "width";
// The line of the format: a table at 100 percent is this wide, its borders two more.
inline constexpr std::int32_t kDefault = 200;
// The widest page an entry may ask for: wider than any screen, small enough that a line of it
// is no burden.
inline constexpr std::int32_t kWidest = 10000;

// The width a value of the entry gives: a decimal integer (an integer value, or a text of digits
// alone) from 1 to kWidest; nothing for any other value.
inline std::optional<std::int32_t> FromValue(const NORXNXA20::TCIMValue& value) {
  if (value.IsArray()) return std::nullopt;
  const NORXNXA20::TCIMValue::TType type = value.GetType();
  if (type != NORXNXA20::TCIMValue::TType::String && type != NORXNXA20::TCIMValue::TType::SignedInteger &&
      type != NORXNXA20::TCIMValue::TType::UnsignedInteger) {
    return std::nullopt;
  }
  const std::string text = value.ToString();
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::int32_t width = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    width = width * 10 + (digit - '0');
  }
  if (width < 1 || width > kWidest) return std::nullopt;
  return width;
}

// The context's page width: the entry's when it holds one, kDefault without the entry. An entry
// that is no width gives nothing, for the reader to refuse.
inline std::optional<std::int32_t> FromContext(const NORXNXA20::TCIMContext& context) {
  const auto entry = context.find(kContextKey);
  if (entry == context.end()) return kDefault;
  return FromValue(entry->second);
}

}  // namespace NPageWidth
