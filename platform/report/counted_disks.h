// The disks of a machine as a person counts them: each device once, however many ways lead to it.
#pragma once

#include <vector>

#include "host/cim_objects.h"

namespace NCountedDisks {

// The machine's CIM_DiskDrive instances that hold something, in namespace order, each device
// once: the paths of one multipath volume (disks whose Holders name a CIM_LogicalVolume of
// Subsystem "mpath") are one LUN, counted by its first path. The glance's storage line and the
// fleet's storage figures both count these.
std::vector<NORXNXA20::PCIMInstance> CountedDisks(const NORXNXA20::PCIMNamespace& cimNamespace);

}  // namespace NCountedDisks
