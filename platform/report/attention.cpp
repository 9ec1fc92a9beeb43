// The conditions of the "Attention" qualifiers, evaluated.
#include "platform/report/attention.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "host/cim_value.h"
#include "text_rules/control_escape.h"
#include "platform/report/property_text.h"
#include "platform/report/value_text.h"
#include "inventory_report/attention_condition.h"
#include "inventory_report/value_units.h"

namespace NAttention {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMNamespace;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// Only the length matters here: FindingText cuts this many characters, eight, off the front of a
// members condition, so it has to stay as long as the prefix such conditions are written with.
const char* const kMembers = "members ";
// The property of a numeric sensor that scales its readings.
const char* const kSensorScale = "UnitModifier";

using NAttentionCondition::OperandText;
using NAttentionCondition::Parse;
using NAttentionCondition::TCondition;

// The condition in words: "above 0", "90 or more", "below 80", "not idle", "not clean, active or read-auto".
std::string Words(const TCondition& condition, const std::string& operand) {
  if (condition.comparison == ">") return "above " + operand;
  if (condition.comparison == ">=") return operand + " or more";
  if (condition.comparison == "<") return "below " + operand;
  if (condition.comparison == "!in") {
    std::vector<std::string> words;
    // Words are split at single spaces, and the end > start test drops the empty ones that doubled
    // spaces would give. The min turns "no more spaces" into the operand's size, so start ends one
    // past it and the loop stops; with npos, end + 1 would wrap to 0 and the loop would start
    // over.
    for (std::size_t start = 0; start < operand.size();) {
      const std::size_t end = std::min(operand.find(' ', start), operand.size());
      if (end > start) words.push_back(operand.substr(start, end - start));
      start = end + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The first word is tested for before the last, so a lone word gets no " or ". Three words
      // "clean active read-auto" become "clean, active or read-auto", two become "clean or
      // active".
      text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    return "not " + text;
  }
  // Every comparison not handled above lands here and is worded as an inequality; one that reads
  // otherwise needs its own line before this. FindingText never shows these words for "^=" and
  // "~=".
  return "not " + operand;
}

// The operand in the unit the report shows the property's values in, when it is a number and
// the unit is one; else as it is.
std::string InValueUnit(const PCIMPropertyDecl& declaration, const std::string& className, const std::string& operand) {
  const NValueUnits::TUnit unit =
      NValueText::UnitOfProperty(declaration, className, declaration->GetPropertyName(TCIMContext()));
  char* end = nullptr;
  const double number = std::strtod(operand.c_str(), &end);
  // The number must take up the whole operand, so "80" is converted and "80 x" is kept. The empty
  // operand needs its own test: strtod stops at its start, which is also its end, and it would
  // pass as 0.
  if (unit == NValueUnits::TUnit::None || operand.empty() || end != operand.c_str() + operand.size()) return operand;
  return NValueUnits::FormatInUnit(TCIMValue::Real(number), unit, false).value_or(operand);
}

// Joins the key values in the order GetProperties gives them and escapes the joined text once. An
// instance without key properties gives an empty text.
std::string KeyText(const PCIMInstance& instance) {
  std::string text;
  for (const NORXNXA20::PCIMProperty& property : instance->GetProperties(TCIMContext())) {
    const PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
    if (!declaration->IsKey(TCIMContext())) continue;
    text += (text.empty() ? "" : ", ") + property->GetValue(TCIMContext()).ToString();
  }
  return NControlEscape::EscapeControls(text);
}

}  // namespace

// Takes for granted that the condition holds and does not evaluate it again. A condition that is
// neither a members condition nor one Parse accepts gives only the display name and a space.
std::string FindingText(const PCIMInstance& instance, const PCIMPropertyDecl& declaration, const std::string& condition,
                        const std::vector<std::string>& members) {
  const std::string& name = declaration->GetPropertyName(TCIMContext());
  const PCIMClass cimClass = instance->GetClass(TCIMContext());
  const std::string className = cimClass->GetClassName(TCIMContext());
  std::string text = NReportText::DisplayName(declaration) + " ";
  if (NAttentionCondition::ParseMembers(condition)) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      text += (i == 0 ? "" : ", ") + NControlEscape::EscapeControls(members[i]);
    }
    // The rest of the condition is shown as written, not put through Words: "members X" with
    // members a and b ends in "a, b (X)".
    return text + " (" + condition.substr(std::string(kMembers).size()) + ")";
  }
  const std::optional<TCondition> parsed = Parse(condition);
  if (!parsed) return text;
  const std::optional<std::string> operandText = OperandText(instance, parsed->operand);
  std::string operand = operandText.value_or(std::string());
  // A sensor's readings are shown scaled, in its unit.
  const bool sensor = instance->HasProperty(kSensorScale, TCIMContext());
  // An operand in braces names another property of the same instance: "{Limit}" is cut to "Limit".
  // Its display name goes before its value, or the bare name where the class does not declare it.
  // The sensor text has to replace the value first, as the name is put before whatever operand
  // then holds.
  if (parsed->operand.front() == '{') {
    const std::string limit = parsed->operand.substr(1, parsed->operand.size() - 2);
    const PCIMPropertyDecl limitDeclaration = cimClass->GetPropertyDecl(limit, TCIMContext());
    if (sensor) operand = NReportText::NumericSensorText(instance, false, limit);
    operand = (limitDeclaration ? NReportText::DisplayName(limitDeclaration) : limit) + " " + operand;
  }
  // A number is written in the value's own unit, so that both read one way: "Health 77 %
  // (below 80 %)".
  if (!sensor && parsed->operand.front() != '{') operand = InValueUnit(declaration, className, operand);
  const std::string shown = sensor ? NReportText::NumericSensorText(instance, false, name)
                                   : NValueText::ShownText(instance, name, false, ", ");
  // A text that starts with, or holds, what needs a person says so itself.
  const bool saysItself = parsed->comparison == "^=" || parsed->comparison == "~=";
  return text + (saysItself ? shown : shown + " (" + Words(*parsed, operand) + ")");
}

// Conditions are gathered once per class and then tried on each instance, which gives the order
// the header promises. FindingText gets the same members that decided the condition, so the text
// cannot disagree with the test.
std::vector<TFinding> Find(const PCIMNamespace& cimNamespace) {
  std::vector<TFinding> findings;
  for (const std::string& className : cimNamespace->GetClassNames(TCIMContext())) {
    // A class of no instance here needs no look at its declarations.
    const std::vector<PCIMInstance> instances = cimNamespace->GetInstances(className, TCIMContext());
    if (instances.empty()) continue;
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    std::vector<std::pair<PCIMPropertyDecl, std::string>> conditions;
    for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      const TCIMValue qualifier = declaration->GetQualifier(NAttentionCondition::kQualifier, TCIMContext());
      // Declarations whose qualifier is null or an array add no condition, and a class left with
      // none is skipped.
      if (!qualifier.IsNull() && !qualifier.IsArray()) conditions.emplace_back(declaration, qualifier.ToString());
    }
    if (conditions.empty()) continue;
    for (const PCIMInstance& instance : instances) {
      for (const auto& [declaration, condition] : conditions) {
        const std::string& name = declaration->GetPropertyName(TCIMContext());
        // A members' condition holds when it holds for some member: they are found once.
        const std::optional<NAttentionCondition::TMembersCondition> membersCondition =
            NAttentionCondition::ParseMembers(condition);
        const std::vector<std::string> members =
            membersCondition ? NAttentionCondition::MembersFor(cimNamespace, instance, name, *membersCondition)
                             : std::vector<std::string>();
        // Holds is asked only about conditions that ParseMembers does not recognise; for the
        // others a non-empty member list is the answer.
        if (membersCondition ? members.empty() : !NAttentionCondition::Holds(cimNamespace, instance, name, condition)) {
          continue;
        }
        const std::string text = FindingText(instance, declaration, condition, members);
        // The values follow the field order of TFinding. All four are strings, so reordering the
        // fields there would still compile and mix them up here.
        findings.push_back({className, KeyText(instance), name, text});
      }
    }
  }
  return findings;
}

std::string Subject(const TReportDefinition& definition, const TFinding& finding) {
  const TClassDefinition* classDefinition = definition.Find(finding.className);
  std::string what =
      classDefinition != nullptr && !classDefinition->item.empty() ? classDefinition->item : finding.className;
  // Only ASCII a to z is raised, whatever the locale: "disk drive" becomes "Disk drive", while a
  // first byte of a longer UTF-8 character stays untouched. A class name used as fallback passes
  // through here too.
  if (!what.empty() && what[0] >= 'a' && what[0] <= 'z') what[0] = static_cast<char>(what[0] - 'a' + 'A');
  return what + " " + finding.instance;
}

}  // namespace NAttention
