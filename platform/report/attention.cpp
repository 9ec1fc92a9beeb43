// The conditions of the "Attention" qualifiers, evaluated.
#include "platform/report/attention.h"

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

const char* const kQualifier = "Attention";
const char* const kMembers = "members ";
// The property of a numeric sensor that scales its readings.
const char* const kSensorScale = "UnitModifier";

using NAttentionCondition::OperandText;
using NAttentionCondition::Parse;
using NAttentionCondition::TCondition;

std::optional<TCIMValue> Value(const PCIMInstance& instance, const std::string& name) {
  if (!instance->HasProperty(name, TCIMContext())) return std::nullopt;
  TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  if (value.IsNull()) return std::nullopt;
  return value;
}

bool Compare(const TCIMValue& value, const TCondition& condition, const PCIMInstance& instance) {
  return NAttentionCondition::Meets(value, condition, instance);
}

// The instances of the class whose key value is the name.
PCIMInstance MemberNamed(const PCIMNamespace& cimNamespace, const std::string& className, const std::string& name) {
  for (const PCIMInstance& candidate : cimNamespace->GetInstances(className, TCIMContext())) {
    for (const NORXNXA20::PCIMProperty& property : candidate->GetProperties(TCIMContext())) {
      const PCIMPropertyDecl declaration = property->GetDeclaration(TCIMContext());
      if (declaration->IsKey(TCIMContext()) && property->GetValue(TCIMContext()).ToString() == name) return candidate;
    }
  }
  return PCIMInstance();
}

// The members the condition holds for, by name.
std::vector<std::string> MembersFor(const PCIMNamespace& cimNamespace, const PCIMInstance& instance,
                                    const std::string& property, const std::string& condition) {
  std::vector<std::string> found;
  const std::string rest = condition.substr(std::string(kMembers).size());
  const std::size_t space = rest.find(' ');
  const std::optional<TCondition> memberCondition = space == std::string::npos ? std::nullopt : Parse(rest.substr(space + 1));
  const std::optional<TCIMValue> value = Value(instance, property);
  if (!memberCondition || !value || !value->IsArray()) return found;
  const std::string memberProperty = rest.substr(0, space);
  const std::string className = instance->GetClass(TCIMContext())->GetClassName(TCIMContext());
  for (const TCIMValue& element : value->GetElements()) {
    const PCIMInstance member = MemberNamed(cimNamespace, className, element.ToString());
    if (!member) continue;
    const std::optional<TCIMValue> memberValue = Value(member, memberProperty);
    if (memberValue && Compare(*memberValue, *memberCondition, member)) found.push_back(element.ToString());
  }
  return found;
}

// The condition in words: "above 0", "90 or more", "below 80", "not idle", "starts with Vulnerable".
std::string Words(const TCondition& condition, const std::string& operand) {
  if (condition.comparison == ">") return "above " + operand;
  if (condition.comparison == ">=") return operand + " or more";
  if (condition.comparison == "<") return "below " + operand;
  if (condition.comparison == "^=") return "starts with " + operand;
  return "not " + operand;
}

// The operand in the unit the report shows the property's values in, when it is a number and
// the unit is one; else as it is.
std::string InValueUnit(const PCIMPropertyDecl& declaration, const std::string& className, const std::string& operand) {
  const NValueUnits::TUnit unit =
      NValueText::UnitOfProperty(declaration, className, declaration->GetPropertyName(TCIMContext()));
  char* end = nullptr;
  const double number = std::strtod(operand.c_str(), &end);
  if (unit == NValueUnits::TUnit::None || operand.empty() || end != operand.c_str() + operand.size()) return operand;
  return NValueUnits::FormatInUnit(TCIMValue::Real(number), unit, false).value_or(operand);
}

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

bool Holds(const PCIMNamespace& cimNamespace, const PCIMInstance& instance, const std::string& property,
           const std::string& condition) {
  if (condition.rfind(kMembers, 0) == 0) return !MembersFor(cimNamespace, instance, property, condition).empty();
  const std::optional<TCondition> parsed = Parse(condition);
  const std::optional<TCIMValue> value = Value(instance, property);
  return parsed && value && Compare(*value, *parsed, instance);
}

std::vector<TFinding> Find(const PCIMNamespace& cimNamespace) {
  std::vector<TFinding> findings;
  for (const std::string& className : cimNamespace->GetClassNames(TCIMContext())) {
    const PCIMClass cimClass = cimNamespace->GetClass(className, TCIMContext());
    std::vector<std::pair<PCIMPropertyDecl, std::string>> conditions;
    for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
      const TCIMValue qualifier = declaration->GetQualifier(kQualifier, TCIMContext());
      if (!qualifier.IsNull() && !qualifier.IsArray()) conditions.emplace_back(declaration, qualifier.ToString());
    }
    if (conditions.empty()) continue;
    for (const PCIMInstance& instance : cimNamespace->GetInstances(className, TCIMContext())) {
      for (const auto& [declaration, condition] : conditions) {
        const std::string& name = declaration->GetPropertyName(TCIMContext());
        if (!Holds(cimNamespace, instance, name, condition)) continue;
        std::string text = NReportText::DisplayName(declaration) + " ";
        if (condition.rfind(kMembers, 0) == 0) {
          const std::vector<std::string> members = MembersFor(cimNamespace, instance, name, condition);
          for (std::size_t i = 0; i < members.size(); ++i) {
            text += (i == 0 ? "" : ", ") + NControlEscape::EscapeControls(members[i]);
          }
          text += " (" + condition.substr(std::string(kMembers).size()) + ")";
        } else {
          const std::optional<TCondition> parsed = Parse(condition);
          const std::optional<std::string> operandText = OperandText(instance, parsed->operand);
          std::string operand = operandText.value_or(std::string());
          // A sensor's readings are shown scaled, in its unit.
          const bool sensor = instance->HasProperty(kSensorScale, TCIMContext());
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
          // A text that starts with what needs a person says so itself.
          text += parsed->comparison == "^=" ? shown : shown + " (" + Words(*parsed, operand) + ")";
        }
        findings.push_back({className, KeyText(instance), name, text});
      }
    }
  }
  return findings;
}

}  // namespace NAttention
