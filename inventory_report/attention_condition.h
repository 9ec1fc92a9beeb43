// One condition of an "Attention" qualifier, read and tested against one instance's value: the
// one reading of the conditions, for the report's Attention table and for the comparison of two
// inventories.
#pragma once

#include <optional>
#include <string>

#include "host/cim_objects.h"
#include "host/cim_value.h"

namespace NAttentionCondition {

// "OP OPERAND": ">", ">=", "<" compare as numbers; "!=" (differs) and "^=" (starts with) as texts.
// The operand is a number, a text, or "{Property}", another value of the same instance.
struct TCondition {
  std::string comparison;
  std::string operand;
};

// The condition, or none for a text this reader does not know ("members ..." among them).
std::optional<TCondition> Parse(const std::string& text);

// The operand's value: another property of the instance, or the operand itself.
std::optional<std::string> OperandText(const NORXNXA20::PCIMInstance& instance, const std::string& operand);

// Whether the value meets the condition; false for a value the condition cannot compare.
bool Meets(const NORXNXA20::TCIMValue& value, const TCondition& condition, const NORXNXA20::PCIMInstance& instance);

}  // namespace NAttentionCondition
