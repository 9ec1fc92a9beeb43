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

// What the fleet table and its notes read of each machine, and so all that a fleet report keeps
// of a machine while the machines' sections are written one at a time: of each class the table
// shows or counts, the instances' keys and these values (the merge adds the machine's name).
// None of them is shown with another value of its instance (a vendor's name beside its id, a
// port's link beside its speed), so the others are dropped. The disks and volumes are those
// NCountedDisks reads.
struct TSummaryClass {
  const char* className;
  const char* properties[4];  // nullptr where there are fewer
};
inline const TSummaryClass SummaryClasses[] = {
    {"CIM_ComputerSystem", {"Manufacturer", "Model", "Hypervisor", "ContainerEngine"}},
    {"CIM_OperatingSystem", {"Name", "KernelRelease", nullptr, nullptr}},
    {"CIM_DataCollection", {"DateTimeOfCollection", nullptr, nullptr, nullptr}},
    {FailureClass, {FailureReason, nullptr, nullptr, nullptr}},
    {"CIM_Processor", {"NumberOfCores", "Flags", nullptr, nullptr}},
    // The modules' capacity, else the kernel's total (NMachineGlance::MemoryBytes).
    {"CIM_Memory", {"TotalBytes", nullptr, nullptr, nullptr}},
    {"CIM_PhysicalMemory", {"Capacity", nullptr, nullptr, nullptr}},
    // A disk's holders and the volumes' subsystem tell the paths of one multipath device, counted once.
    {"CIM_DiskDrive", {"Size", "Holders", nullptr, nullptr}},
    {"CIM_LogicalVolume", {"Subsystem", "DeviceID", nullptr, nullptr}},
};
// The processor flag the kernel sets when it runs under a hypervisor: of a processor's flags the
// table reads only whether this one is among them, and a summary keeps no other.
inline const char* const ProcessorFlags = "Flags";
inline const char* const HypervisorFlag = "hypervisor";

}  // namespace NFleetRecords
