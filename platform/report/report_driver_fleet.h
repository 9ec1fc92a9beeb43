// The report of a fleet: a summary of every machine, then each machine's own sections.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "inventory_report/fleet_machines.h"
#include "platform/report/report_run.h"
#include "writer/writer.h"

namespace NReportDriver {

// A machine's sections as its own report shows them, its title section under the heading.
void WriteMachineSections(TWriter& writer, const TReportRun& machineRun, const std::string& heading);

// The whole report of the machines (FindFleetMachines) of run's namespace.
void WriteFleetReport(TWriter& writer, const TReportRun& run, NORXNXA20::TCIMContext context,
                      const std::vector<TFleetMachine>& machines);

}  // namespace NReportDriver
