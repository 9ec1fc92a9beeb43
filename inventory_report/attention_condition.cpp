// One condition of an "Attention" qualifier, read and tested.
#include "inventory_report/attention_condition.h"

#include <charconv>

#include "inventory_report/value_units.h"

namespace NAttentionCondition {

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// Reads the text of a condition into an operator and an operand and tests it against CIM property
// values. Holds runs the full path: when ParseMembers accepts the text, MembersFor looks up the
// instances that the value names; otherwise Parse reads it and Meets compares the instance's own
// value. A text that cannot be read or a value that cannot be compared ends as no result, false or
// an empty list. Nothing is kept between calls.
const char* const kMembers = "members ";

// The whole text must be one number: "85" gives 85, while "85 C", " 85" and an empty text give
// none.
std::optional<double> NumberOf(const std::string& text) {
  double number = 0.0;
  const std::from_chars_result parsed = std::from_chars(text.data(), text.data() + text.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

// Tests ASCII ranges only, so an underscore or a byte of a multi-byte character counts as a word
// boundary.
bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "Mitigation: Retpolines; BHI: Vulnerable" holds the word "Vulnerable"; "Invulnerable" does not.
bool HoldsWord(const std::string& text, const std::string& word) {
  // An empty word is found at position 0 of any text and could pass the boundary test below, so it
  // is refused first.
  if (word.empty()) return false;
  // A hit inside a longer word does not end the search: for "vulnerable" in "Invulnerable;
  // vulnerable" the hit at 2 fails after the "n", and the one at 14 counts.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !IsWordCharacter(text[at - 1])) && (end == text.size() || !IsWordCharacter(text[end]))) return true;
  }
  return false;
}

bool IsNoneOf(const std::string& text, const std::string& words) {
  std::size_t start = 0;
  // The last word has no space after it, so its end is the text's size and the next start lies one
  // past that, which ends the loop. Doubled spaces give empty entries, which the test of end
  // against start skips.
  while (start <= words.size()) {
    const std::size_t space = words.find(' ', start);
    const std::size_t end = space == std::string::npos ? words.size() : space;
    if (end > start && words.compare(start, end - start, text) == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<TCondition> Parse(const std::string& text) {
  // Only the first space splits, so the operand keeps its own: "!in OK Unknown" gives "!in" and
  // "OK Unknown".
  const std::size_t space = text.find(' ');
  if (space == std::string::npos || space + 1 == text.size()) return std::nullopt;
  TCondition condition{text.substr(0, space), text.substr(space + 1)};
  // This list guards Meets, which treats whatever operator it does not test for as "<"; a new
  // operator has to be added in both places.
  for (const char* known : {">", ">=", "<", "!=", "^=", "~=", "!in"}) {
    if (condition.comparison == known) return condition;
  }
  return std::nullopt;
}

// "members Status != up" gives the property "Status" and the condition "!=" with operand "up".
std::optional<TMembersCondition> ParseMembers(const std::string& text) {
  if (text.rfind(kMembers, 0) != 0) return std::nullopt;
  const std::string rest = text.substr(std::string(kMembers).size());
  const std::size_t space = rest.find(' ');
  // A space at position 0 means an empty property name, as after a doubled blank.
  if (space == 0 || space == std::string::npos) return std::nullopt;
  const std::optional<TCondition> condition = Parse(rest.substr(space + 1));
  if (!condition) return std::nullopt;
  return TMembersCondition{rest.substr(0, space), *condition};
}

std::optional<std::string> OperandText(const PCIMInstance& instance, const std::string& operand) {
  // The size test keeps "{}" a literal text, since it names no property.
  if (operand.size() > 2 && operand.front() == '{' && operand.back() == '}') {
    const std::string name = operand.substr(1, operand.size() - 2);
    if (!instance->HasProperty(name, TCIMContext())) return std::nullopt;
    const TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
    // No result here makes Meets false, so a missing limit never counts as a failed comparison,
    // not even for "!=".
    if (value.IsNull() || value.IsArray()) return std::nullopt;
    return value.ToString();
  }
  return operand;
}

bool Meets(const TCIMValue& value, const TCondition& condition, const PCIMInstance& instance) {
  if (value.IsNull() || value.IsArray()) return false;
  const std::optional<std::string> operand = OperandText(instance, condition.operand);
  if (!operand) return false;
  // The text operators return before any number is read, so a value with the text "10" does differ
  // from the operand "10.0".
  if (condition.comparison == "!=") return value.ToString() != *operand;
  if (condition.comparison == "^=") return value.ToString().rfind(*operand, 0) == 0;
  if (condition.comparison == "~=") return HoldsWord(value.ToString(), *operand);
  if (condition.comparison == "!in") return IsNoneOf(value.ToString(), *operand);
  const std::optional<double> number = NValueUnits::AsReal(value);
  const std::optional<double> limit = NumberOf(*operand);
  // Both sides must be numbers; otherwise the condition does not hold.
  if (!number || !limit) return false;
  if (condition.comparison == ">") return *number > *limit;
  if (condition.comparison == ">=") return *number >= *limit;
  return *number < *limit;
}

bool IsNamed(const PCIMInstance& instance, const std::string& name) {
  for (const NORXNXA20::PCIMProperty& property : instance->GetProperties(TCIMContext())) {
    if (property->GetDeclaration(TCIMContext())->IsKey(TCIMContext()) &&
        property->GetValue(TCIMContext()).ToString() == name) {
      return true;
    }
  }
  return false;
}

// Keeps the order of the value's elements, and a name listed twice is tested and reported twice.
std::vector<std::string> MembersMeeting(const TCIMValue& members, const TMembersCondition& condition,
                                        const TMemberFinder& memberNamed) {
  std::vector<std::string> found;
  if (members.IsNull() || !members.IsArray()) return found;
  for (const TCIMValue& element : members.GetElements()) {
    const std::string name = element.ToString();
    const PCIMInstance member = memberNamed(name);
    // A name that finds no instance, or one without the property, is passed over and does not
    // count as meeting the condition.
    if (!member || !member->HasProperty(condition.property, TCIMContext())) continue;
    // The member itself is passed as the instance, so an operand such as "{Limit}" is read from
    // the member and not from the group.
    if (Meets(member->GetPropertyValue(condition.property, TCIMContext()), condition.condition, member)) {
      found.push_back(name);
    }
  }
  return found;
}

std::vector<TPropertyCondition> ClassConditions(const NORXNXA20::PCIMClass& cimClass) {
  std::vector<TPropertyCondition> conditions;
  for (const NORXNXA20::PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
    const TCIMValue qualifier = declaration->GetQualifier(kQualifier, TCIMContext());
    if (!qualifier.IsNull() && !qualifier.IsArray()) {
      conditions.push_back({declaration->GetPropertyName(TCIMContext()), qualifier.ToString()});
    }
  }
  return conditions;
}

std::vector<std::string> MembersFor(const NORXNXA20::PCIMNamespace& cimNamespace, const PCIMInstance& group,
                                    const std::string& property, const TMembersCondition& condition) {
  if (!group->HasProperty(property, TCIMContext())) return {};
  const TCIMValue value = group->GetPropertyValue(property, TCIMContext());
  const std::string className = group->GetClass(TCIMContext())->GetClassName(TCIMContext());
  // Fetched once, before the elements are walked, so that each name searches the same list; the
  // first candidate with a matching key wins.
  const std::vector<PCIMInstance> candidates = cimNamespace->GetInstances(className, TCIMContext());
  return MembersMeeting(value, condition, [&](const std::string& name) {
    for (const PCIMInstance& candidate : candidates) {
      if (IsNamed(candidate, name)) return candidate;
    }
    return PCIMInstance();
  });
}

bool Holds(const NORXNXA20::PCIMNamespace& cimNamespace, const PCIMInstance& instance, const std::string& property,
           const std::string& condition) {
  const std::optional<TMembersCondition> members = ParseMembers(condition);
  // "members" is no operator that Parse knows, so a malformed members' condition falls through to
  // Parse and ends as false.
  if (members) return !MembersFor(cimNamespace, instance, property, *members).empty();
  const std::optional<TCondition> parsed = Parse(condition);
  if (!parsed || !instance->HasProperty(property, TCIMContext())) return false;
  return Meets(instance->GetPropertyValue(property, TCIMContext()), *parsed, instance);
}

}  // namespace NAttentionCondition
