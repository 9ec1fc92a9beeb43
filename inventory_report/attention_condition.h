// One condition of an "Attention" qualifier, read and tested against one instance's value: the
// one reading of the conditions, for the report's Attention table and for the comparison of two
// inventories.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"

namespace NAttentionCondition {

// The qualifier of a property whose value may need a person; its value is the condition.
inline const char* const kQualifier = "Attention";

// A property of a class and the condition of its qualifier.
struct TPropertyCondition {
  std::string property;
  std::string condition;
};

// The class's properties that carry a condition, in declaration order.
std::vector<TPropertyCondition> ClassConditions(const NORXNXA20::PCIMClass& cimClass);

// "OP OPERAND": ">", ">=", "<" compare as numbers; "!=" (differs), "^=" (starts with), "~=" (holds
// the operand as a word, between characters that are no letter or digit) and "!in" (is none of
// the operand's words, separated by spaces) as texts. The operand is a number, a text, or
// "{Property}", another value of the same instance.
struct TCondition {
  std::string comparison;
  std::string operand;
};

// "members PROPERTY OP OPERAND": the condition holds for PROPERTY of an instance of the same
// class that an element of the value names by one of its key values (a bond's members).
struct TMembersCondition {
  std::string property;
  TCondition condition;
};

// The condition, or none for a text this reader does not know ("members ..." among them).
std::optional<TCondition> Parse(const std::string& text);
// The members' condition, or none for a text that is not one.
std::optional<TMembersCondition> ParseMembers(const std::string& text);

// The operand's value: another property of the instance, or the operand itself.
std::optional<std::string> OperandText(const NORXNXA20::PCIMInstance& instance, const std::string& operand);

// Whether the value meets the condition; false for a value the condition cannot compare.
bool Meets(const NORXNXA20::TCIMValue& value, const TCondition& condition, const NORXNXA20::PCIMInstance& instance);

// Whether one of the instance's key values is the name.
bool IsNamed(const NORXNXA20::PCIMInstance& instance, const std::string& name);

// The instance of the group's class and machine that a member's name names, null for none.
typedef std::function<NORXNXA20::PCIMInstance(const std::string& name)> TMemberFinder;

// The elements of the group's value (an array of names) whose instance meets the condition, in
// the value's order; none for a value that is no array.
std::vector<std::string> MembersMeeting(const NORXNXA20::TCIMValue& members, const TMembersCondition& condition,
                                        const TMemberFinder& memberNamed);

// The members that the members' condition holds for, by name: instances of the group's class in
// the namespace, which holds one machine.
std::vector<std::string> MembersFor(const NORXNXA20::PCIMNamespace& cimNamespace, const NORXNXA20::PCIMInstance& group,
                                    const std::string& property, const TMembersCondition& condition);

// Whether an "Attention" condition holds for the property of the instance, of a namespace that
// holds one machine; false for a condition this reader does not know, or a value it cannot compare.
bool Holds(const NORXNXA20::PCIMNamespace& cimNamespace, const NORXNXA20::PCIMInstance& instance,
           const std::string& property, const std::string& condition);

}  // namespace NAttentionCondition
