// One condition of an "Attention" qualifier, read and tested.
#include "inventory_report/attention_condition.h"

#include <charconv>

#include "inventory_report/value_units.h"

namespace NAttentionCondition {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

std::optional<double> NumberOf(const std::string& text) {
  double number = 0.0;
  const std::from_chars_result parsed = std::from_chars(text.data(), text.data() + text.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

std::optional<TCondition> Parse(const std::string& text) {
  const std::size_t space = text.find(' ');
  if (space == std::string::npos || space + 1 == text.size()) return std::nullopt;
  TCondition condition{text.substr(0, space), text.substr(space + 1)};
  for (const char* known : {">", ">=", "<", "!=", "^="}) {
    if (condition.comparison == known) return condition;
  }
  return std::nullopt;
}

std::optional<std::string> OperandText(const PCIMInstance& instance, const std::string& operand) {
  if (operand.size() > 2 && operand.front() == '{' && operand.back() == '}') {
    const std::string name = operand.substr(1, operand.size() - 2);
    if (!instance->HasProperty(name, TCIMContext())) return std::nullopt;
    const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
    if (value.IsNull() || value.IsArray()) return std::nullopt;
    return value.ToString();
  }
  return operand;
}

bool Meets(const TCIMValue& value, const TCondition& condition, const PCIMInstance& instance) {
  if (value.IsNull() || value.IsArray()) return false;
  const std::optional<std::string> operand = OperandText(instance, condition.operand);
  if (!operand) return false;
  if (condition.comparison == "!=") return value.ToString() != *operand;
  if (condition.comparison == "^=") return value.ToString().rfind(*operand, 0) == 0;
  const std::optional<double> number = NValueUnits::AsReal(value);
  const std::optional<double> limit = NumberOf(*operand);
  if (!number || !limit) return false;
  if (condition.comparison == ">") return *number > *limit;
  if (condition.comparison == ">=") return *number >= *limit;
  return *number < *limit;
}

}  // namespace NAttentionCondition
