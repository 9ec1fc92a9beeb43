// What needs a person: the values whose "Attention" qualifier holds for them. The collector's
// class schema declares the conditions once (docs/inventory-classes.md); every report that shows
// them, the inventory, its changes and a fleet's, evaluates them here.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "inventory_report/report_definition.h"

namespace NAttention {

struct TFinding {
  std::string className;
  std::string instance;  // the instance's key values, joined with ", "
  std::string property;
  std::string text;      // what is wrong, as a person reads it: "Missing members 1 (above 0)"
};

// What is wrong, as the Attention table tells it ("Missing members 1 (above 0)"), for a condition
// that holds for the declared property of the instance; members are those a "members" condition
// holds for.
std::string FindingText(const NORXNXA20::PCIMInstance& instance, const NORXNXA20::PCIMPropertyDecl& declaration,
                        const std::string& condition, const std::vector<std::string>& members);

// Every finding of the namespace, class by class in the namespace's order, instance by instance,
// property by property in declaration order.
std::vector<TFinding> Find(const NORXNXA20::PCIMNamespace& cimNamespace);

// What the finding is of, named as the report's summary counts it: "RAID device md0",
// "Battery BAT0"; the class's name where the definition names no item.
std::string Subject(const TReportDefinition& definition, const TFinding& finding);

}  // namespace NAttention
