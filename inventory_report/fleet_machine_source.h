// IFleetMachineSource: a fleet whose machines are read one at a time while its report is written.
#pragma once

#include <string>

#include "host/cim_objects.h"
#include "host/visibility.h"

namespace NReportDriver {

// Beside ICIMNamespace, on the namespace of a fleet that holds only each machine's summary (what
// the fleet table reads, NFleetRecords::SummaryClasses): the report writes the table from it,
// then asks for each machine in turn, writes its sections and lets it go, so that memory holds
// one machine and the summaries, never the fleet.
class HOST_API IFleetMachineSource {
 public:
  virtual ~IFleetMachineSource() = default;
  // The view of the machine of that name (one of FindFleetMachines' of the summary), as
  // FindMachineView finds it in the machine's whole namespace, read anew at each call. Throws
  // when it can no longer be read as it was.
  virtual NORXNXA20::PCIMNamespace LoadMachine(const std::string& machine) const = 0;
};

}  // namespace NReportDriver
