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

}  // namespace NFleetRecords
