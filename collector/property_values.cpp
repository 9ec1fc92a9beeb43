// Property lists that hold only what was found.
#include "collector/property_values.h"

namespace NInventory {

using NORXNXA20::TCIMValue;

// Appends the property only if there is a text, so a reader can tell "not found" from a value. A
// text that is present but empty is still added. A name already in the list is not looked for.
void AddText(TPropertyValues& values, const std::string& name, const std::optional<std::string>& text) {
  if (text) values.emplace_back(name, TCIMValue::String(*text));
}

// A reading of 0 is a value and is kept.
void AddUnsigned(TPropertyValues& values, const std::string& name, const std::optional<std::uint64_t>& number) {
  if (number) values.emplace_back(name, TCIMValue::Unsigned(*number));
}

void AddSigned(TPropertyValues& values, const std::string& name, const std::optional<std::int64_t>& number) {
  if (number) values.emplace_back(name, TCIMValue::Signed(*number));
}

void AddReal(TPropertyValues& values, const std::string& name, const std::optional<double>& number) {
  if (number) values.emplace_back(name, TCIMValue::Real(*number));
}

// Tests whether there is a flag, not what it says, so false is added too.
void AddBoolean(TPropertyValues& values, const std::string& name, const std::optional<bool>& flag) {
  if (flag) values.emplace_back(name, TCIMValue::Boolean(*flag));
}

void AddDateTime(TPropertyValues& values, const std::string& name, const std::optional<std::string>& text) {
  if (text) values.emplace_back(name, TCIMValue::DateTime(*text));
}

void AddTextArray(TPropertyValues& values, const std::string& name, const std::vector<std::string>& texts) {
  // An empty list counts as not found, like an empty optional elsewhere.
  if (texts.empty()) return;
  std::vector<TCIMValue> elements;
  elements.reserve(texts.size());
  for (const std::string& text : texts) elements.push_back(TCIMValue::String(text));
  // The element type is stated apart from the elements, which are moved in and not copied again.
  values.emplace_back(name, TCIMValue::Array(TCIMValue::TType::String, std::move(elements)));
}

}  // namespace NInventory
