// The conditions of the "Attention" qualifier, read and tested against values.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "inventory_report/attention_condition.h"
#include "platform/nxacore/cim_model.h"

namespace {

using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
using TType = TCIMValue::TType;

// An instance with the value tested beside a limit of 100 for "{Limit}".
PCIMInstance Probe(const TCIMValue& value) {
  // Builds a namespace of one class and one instance around the value. The property is declared
  // with the value's own type and array flag; a null value is declared as a String.
  NORXNXA20::TNamespaceBuilder builder("root/probe");
  builder.DefineClass("CIM_Probe")
      .Key("Name", TType::String)
      .Property("Value", value.IsNull() ? TType::String : value.GetType(), value.IsArray())
      .Property("Limit", TType::SignedInteger);
  builder.AddInstance("CIM_Probe", {{"Name", TCIMValue("probe")}, {"Value", value}, {"Limit", TCIMValue::Signed(100)}});
  return builder.Build()->GetInstances("CIM_Probe", TCIMContext()).front();
}

struct TConditionCase {
  const char* name;
  const char* condition;
  TCIMValue value;
  bool meets;
};

// GoogleTest finds this by its argument type and prints the case's name in its messages instead of
// the bytes of the struct.
void PrintTo(const TConditionCase& testCase, std::ostream* out) { *out << testCase.name; }

class AttentionConditionTest : public testing::TestWithParam<TConditionCase> {};

TEST_P(AttentionConditionTest, HoldsForTheValuesThatNeedAPerson) {
  const auto condition = NAttentionCondition::Parse(GetParam().condition);
  // Stops the test before the empty optional would be dereferenced below.
  ASSERT_TRUE(condition) << GetParam().condition;
  const PCIMInstance probe = Probe(GetParam().value);
  // The probe is passed along with its value, because a condition such as ">= {Limit}" takes its
  // operand from another property of the same instance.
  EXPECT_EQ(NAttentionCondition::Meets(probe->GetPropertyValue("Value", TCIMContext()), *condition, probe),
            GetParam().meets);
}

// The condition holds for a state that is none of these words. They are compared whole: "active-"
// is the start of "active-idle" and still counts as not listed.
const char* const kWorkingArray = "!in clean active active-idle write-pending read-auto";

// Numeric conditions are tried on both sides of their limit: 90 meets ">= 90" and 89 does not, 79
// meets "< 80" and 80 does not. What cannot be compared never meets a condition, even a negated
// one: a null, an array, a text against a number, or a limit the instance lacks. "~=" looks for a
// whole word in the same case, so "Invulnerable; Vulnerables" does not match. The name of each
// case becomes part of the test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AttentionConditionTest,
    testing::Values(
        TConditionCase{"AboveZero", "> 0", TCIMValue::Unsigned(1), true},
        TConditionCase{"ZeroIsNotAboveZero", "> 0", TCIMValue::Unsigned(0), false},
        TConditionCase{"NinetyIsNinetyOrMore", ">= 90", TCIMValue::Unsigned(90), true},
        TConditionCase{"EightyNineIsNot", ">= 90", TCIMValue::Unsigned(89), false},
        TConditionCase{"SeventyNineIsBelowEighty", "< 80", TCIMValue::Unsigned(79), true},
        TConditionCase{"EightyIsNotBelowEighty", "< 80", TCIMValue::Unsigned(80), false},
        TConditionCase{"AtTheLimitOfAnotherValue", ">= {Limit}", TCIMValue::Signed(100), true},
        TConditionCase{"BelowTheLimitOfAnotherValue", ">= {Limit}", TCIMValue::Signed(99), false},
        TConditionCase{"ALimitTheInstanceLacks", ">= {Missing}", TCIMValue::Signed(1000), false},
        TConditionCase{"ATextIsNoNumber", "> 0", TCIMValue("many"), false},
        TConditionCase{"NoValueNeedsNothing", "!= idle", TCIMValue(), false},
        TConditionCase{"ResyncIsNotIdle", "!= idle", TCIMValue("resync"), true},
        TConditionCase{"IdleIsIdle", "!= idle", TCIMValue("idle"), false},
        TConditionCase{"StartsWithVulnerable", "^= Vulnerable", TCIMValue("Vulnerable"), true},
        TConditionCase{"AMitigationDoesNotStartWithIt", "^= Vulnerable", TCIMValue("Mitigation"), false},
        TConditionCase{"AWordAtTheEnd", "~= Vulnerable", TCIMValue("Retpolines; BHI: Vulnerable"), true},
        TConditionCase{"AWordBeforePunctuation", "~= Vulnerable", TCIMValue("BHI: Vulnerable, KVM: SW loop"), true},
        TConditionCase{"TheWholeText", "~= Vulnerable", TCIMValue("Vulnerable"), true},
        TConditionCase{"AWordWithinAWordIsNone", "~= Vulnerable", TCIMValue("Invulnerable; Vulnerables"), false},
        TConditionCase{"AWordInAnotherCaseIsAnother", "~= Vulnerable", TCIMValue("Clear CPU buffers; SMT vulnerable"), false},
        TConditionCase{"AMitigationWithoutTheWord", "~= Vulnerable", TCIMValue("Retpolines; BHI: BHI_DIS_S"), false},
        TConditionCase{"AWorkingArray", kWorkingArray, TCIMValue("clean"), false},
        TConditionCase{"TheLastWorkingState", kWorkingArray, TCIMValue("read-auto"), false},
        TConditionCase{"AnInactiveArray", kWorkingArray, TCIMValue("inactive"), true},
        TConditionCase{"AReadOnlyArray", kWorkingArray, TCIMValue("readonly"), true},
        TConditionCase{"APartOfAWorkingStateIsNone", kWorkingArray, TCIMValue("active-"), true},
        TConditionCase{"AnEmptyStateIsNone", kWorkingArray, TCIMValue(""), true},
        TConditionCase{"AnArrayIsNoText", "!= idle",
                       TCIMValue::Array(TType::String, {TCIMValue("resync")}), false}),
    [](const testing::TestParamInfo<TConditionCase>& param) { return std::string(param.param.name); });

// Each text goes to both parsers, and the flags say which of them must read it. In the cases below
// no text is read by both: "members LinkState != up" is for ParseMembers alone and ">= 90" for
// Parse alone.
struct TParseCase {
  const char* name;
  const char* text;
  bool condition;  // Parse reads it
  bool members;    // ParseMembers reads it
};

void PrintTo(const TParseCase& testCase, std::ostream* out) { *out << testCase.name; }

class AttentionConditionParseTest : public testing::TestWithParam<TParseCase> {};

TEST_P(AttentionConditionParseTest, ReadsOnlyWhatItKnows) {
  EXPECT_EQ(NAttentionCondition::Parse(GetParam().text).has_value(), GetParam().condition);
  EXPECT_EQ(NAttentionCondition::ParseMembers(GetParam().text).has_value(), GetParam().members);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AttentionConditionParseTest,
    testing::Values(TParseCase{"Comparison", ">= 90", true, false},
                    TParseCase{"WordsOfAnArray", "!in clean active", true, false},
                    TParseCase{"UnknownOperator", "== 90", false, false},
                    TParseCase{"NoOperand", ">= ", false, false}, TParseCase{"Empty", "", false, false},
                    TParseCase{"Members", "members LinkState != up", false, true},
                    TParseCase{"MembersWithoutACondition", "members LinkState", false, false},
                    TParseCase{"MembersWithAnUnknownOperator", "members LinkState == up", false, false}),
    [](const testing::TestParamInfo<TParseCase>& param) { return std::string(param.param.name); });

// A bond's members, found by name among the ports; a name no port has needs nothing.
TEST(AttentionMembersTest, NamesTheMembersThatMeetTheCondition) {
  NORXNXA20::TNamespaceBuilder builder("root/bond");
  builder.DefineClass("CIM_NetworkPort").Key("DeviceID", TType::String).Property("LinkState", TType::String);
  for (const auto& [name, link] : {std::make_pair("eno1", "up"), std::make_pair("eno2", "down"),
                                   std::make_pair("eno3", "lowerlayerdown"), std::make_pair("eno4", "")}) {
    builder.AddInstance("CIM_NetworkPort", {{"DeviceID", TCIMValue(name)}, {"LinkState", TCIMValue(link)}});
  }
  // A missing link state is a null value, so eno5 does not meet "!= up" and stays out of the
  // expected list although it is asked for.
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", TCIMValue("eno5")}});  // no link state
  const std::vector<PCIMInstance> ports = builder.Build()->GetInstances("CIM_NetworkPort", TCIMContext());
  // Looks a member up by name for MembersMeeting and returns a null pointer when no port has it,
  // as for "gone". It refers to ports, which must outlive it.
  const auto named = [&](const std::string& name) {
    for (const PCIMInstance& port : ports) {
      if (NAttentionCondition::IsNamed(port, name)) return port;
    }
    return PCIMInstance();
  };
  const auto condition = NAttentionCondition::ParseMembers("members LinkState != up");
  ASSERT_TRUE(condition);
  std::vector<TCIMValue> names;
  // The names are not in the order in which the ports were added, so the expected list also shows
  // that the result follows the order of the names.
  for (const char* name : {"eno4", "eno1", "eno2", "gone", "eno3", "eno5"}) names.emplace_back(name);
  EXPECT_EQ(NAttentionCondition::MembersMeeting(TCIMValue::Array(TType::String, names), *condition, named),
            (std::vector<std::string>{"eno4", "eno2", "eno3"}));
  // A single text is not an array of members, so nothing is returned even though eno2 is down and
  // would meet the condition.
  EXPECT_EQ(NAttentionCondition::MembersMeeting(TCIMValue("eno2"), *condition, named), std::vector<std::string>{});
}

}  // namespace
