// What of an instance added needs a person.
#include "namespace_model/added_attention.h"

#include <optional>
#include <utility>

namespace NCimreport {

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::PCIMPropertyDecl;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// What a sensor's readings, its limit among them, are scaled and named with.
const char* const kSensorCompanions[] = {"UnitModifier", "BaseUnits"};

// The instance's value of the declared property, when it has one.
std::optional<TCIMValue> ValueOf(const PCIMInstance& instance, const std::string& name) {
  if (!instance->HasProperty(name, TCIMContext())) return std::nullopt;
  TCIMValue value = instance->GetPropertyValue(name, TCIMContext());
  // A null counts as no value, so it is neither tested against a condition nor told beside a
  // finding.
  if (value.IsNull()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<TAddedFinding> AddedFindings(const PCIMClass& cimClass, const std::string& instanceName,
                                         const PCIMInstance& instance, const TConditionOf& conditionOf,
                                         const TShownValueOf& shownValueOf,
                                         const NAttentionCondition::TMemberFinder& memberNamed) {
  std::vector<TAddedFinding> findings;
  // Each declaration gives at most one finding, and passes several filters first: it needs a
  // condition, the instance a value, and the value has to meet the condition.
  for (const PCIMPropertyDecl& declaration : cimClass->GetPropertyDecls(TCIMContext())) {
    const std::string condition = conditionOf(declaration);
    if (condition.empty()) continue;
    const std::string& name = declaration->GetPropertyName(TCIMContext());
    const std::optional<TCIMValue> value = ValueOf(instance, name);
    if (!value) continue;
    TAddedFinding finding;
    finding.instance = instanceName;
    finding.condition = condition;
    const std::optional<NAttentionCondition::TMembersCondition> members = NAttentionCondition::ParseMembers(condition);
    // The members form is tried before the plain one. Its finding shows only the members that meet
    // the condition, not the whole list, and has no companion values.
    if (members) {
      const std::vector<std::string> meeting = NAttentionCondition::MembersMeeting(*value, *members, memberNamed);
      if (meeting.empty()) continue;
      // Wrapped as an array of strings so that several members stay separate elements.
      std::vector<TCIMValue> elements(meeting.begin(), meeting.end());
      finding.value = shownValueOf(declaration, TCIMValue::Array(TCIMValue::TType::String, std::move(elements)));
      findings.push_back(std::move(finding));
      continue;
    }
    const std::optional<NAttentionCondition::TCondition> parsed = NAttentionCondition::Parse(condition);
    // A condition that cannot be parsed gives no finding. The instance is passed along with the
    // value because an operand may name another of its properties.
    if (!parsed || !NAttentionCondition::Meets(*value, *parsed, instance)) continue;
    finding.value = shownValueOf(declaration, *value);
    std::vector<std::string> readWith(std::begin(kSensorCompanions), std::end(kSensorCompanions));
    const std::string& operand = parsed->operand;
    // An operand in braces names the property that holds the limit: "{Limit}" has 7 characters,
    // and the 5 from position 1 give "Limit". The size test keeps out "{}", which names nothing.
    if (operand.size() > 2 && operand.front() == '{' && operand.back() == '}') {
      // Put in front, so the limit is told before the unit modifier and the base units.
      readWith.insert(readWith.begin(), operand.substr(1, operand.size() - 2));
    }
    for (const std::string& companion : readWith) {
      const PCIMPropertyDecl companionDeclaration = cimClass->GetPropertyDecl(companion, TCIMContext());
      const std::optional<TCIMValue> companionValue = ValueOf(instance, companion);
      // A companion is left out when the class does not declare it, the instance has no value for
      // it or the value is an array, as a detail is told as one text.
      if (companionDeclaration && companionValue && !companionValue->IsArray()) {
        finding.readWith.push_back(shownValueOf(companionDeclaration, *companionValue));
      }
    }
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace NCimreport
