// The machines of a merged namespace, each with a view of its own objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "inventory_report/machine_view.h"

namespace NReportDriver {

struct TFleetMachine {
  std::string name;
  NORXNXA20::PCIMNamespace view;  // the machine's objects alone (TMachineView)
};

// An object's machine is its SystemName; a CIM_ComputerSystem's is its Name; an association's
// that of its first end. The machines sorted by name, when there are at least two; else none,
// and the namespace is one machine's report.
std::vector<TFleetMachine> FindFleetMachines(const NORXNXA20::PCIMNamespace& cimNamespace);

// The names of every machine of the namespace, found as FindFleetMachines finds them, in order;
// one or none too.
std::vector<std::string> FleetMachineNames(const NORXNXA20::PCIMNamespace& cimNamespace);

// The view of the machine of that name among the namespace's machines, found as
// FindFleetMachines finds them; a view with no instances when the namespace holds none of it.
// With classes (TMachineView::SharedClasses), the views of namespaces read one after the other
// share the wrappers of the classes their namespaces share.
NORXNXA20::PCIMNamespace FindMachineView(const NORXNXA20::PCIMNamespace& cimNamespace, const std::string& machine,
                                         std::shared_ptr<TMachineView::TClasses> classes = nullptr);

}  // namespace NReportDriver
