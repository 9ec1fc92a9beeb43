// What of an instance added needs a person: the conditions of its class's "Attention" qualifiers
// that hold for it, with the values the inventory report's Attention table tells them with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "namespace_model/namespace_diff.h"
#include "host/cim_objects.h"
#include "inventory_report/attention_condition.h"

namespace NCimreport {

// The condition of a declaration's "Attention" qualifier, empty for none.
typedef std::function<std::string(const NORXNXA20::PCIMPropertyDecl&)> TConditionOf;
// A value with what the report needs to show it: the declaration's label, unit and type.
typedef std::function<TShownValue(const NORXNXA20::PCIMPropertyDecl&, NORXNXA20::TCIMValue)> TShownValueOf;

// The findings of the instance of the class, property by property in declaration order; a
// "members" condition finds its members with memberNamed.
std::vector<TAddedFinding> AddedFindings(const NORXNXA20::PCIMClass& cimClass, const std::string& instanceName,
                                         const NORXNXA20::PCIMInstance& instance, const TConditionOf& conditionOf,
                                         const TShownValueOf& shownValueOf,
                                         const NAttentionCondition::TMemberFinder& memberNamed);

}  // namespace NCimreport
