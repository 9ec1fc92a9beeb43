// What a merged fleet tells of its machines beyond their inventories (docs/fleet.md), named once
// for the merge that writes it and the fleet table that reads it.
#pragma once

namespace NFleetRecords {

// On a machine's system, given by the merge: how the machine's namespace differs from the
// classes of this version of the collector ("CIM_DiskDrive: no WWN"), one text per difference.
inline const char* const SchemaDifferences = "SchemaDifferences";

// A namespace that stands for a machine that could not be collected: its system, named after
// the machine, and one instance of this class saying why.
inline const char* const FailureClass = "CIM_InventoryFailure";
inline const char* const FailureReason = "Reason";

// What the fleet table reads of each machine, and so all that a fleet report keeps of a machine
// while the machines' sections are written one at a time: the instances of the classes whose
// texts the table shows, whole (a shown text may be read with the instance's other values), and
// of the classes it counts and adds up, only their keys and the figures it reads.
inline const char* const SummaryShownClasses[] = {"CIM_ComputerSystem", "CIM_OperatingSystem", "CIM_DataCollection",
                                                  FailureClass};
struct TSummaryFigures {
  const char* className;
  const char* figures[2];  // nullptr where there are fewer
};
inline const TSummaryFigures SummaryCountedClasses[] = {
    {"CIM_Processor", {"NumberOfCores", "Flags"}},
    {"CIM_Memory", {"TotalBytes", nullptr}},
    // A disk's holders and the volumes' subsystem tell the paths of one multipath device, counted once.
    {"CIM_DiskDrive", {"Size", "Holders"}},
    {"CIM_LogicalVolume", {"Subsystem", nullptr}},
};
// The processor flag the kernel sets when it runs under a hypervisor: of a processor's flags the
// table reads only whether this one is among them, and a summary keeps no other.
inline const char* const ProcessorFlags = "Flags";
inline const char* const HypervisorFlag = "hypervisor";

}  // namespace NFleetRecords
