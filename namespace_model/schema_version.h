// How a namespace saved by another version of the collector differs from this version's classes.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"

namespace NCimreport {

// For each class of the namespace that this version's collector also writes: its own
// properties that this version does not declare or declares otherwise, those it lacks, and
// another super class; one text each ("CIM_DiskDrive: no WWN", "CIM_DiskDrive: Speed unknown",
// "CIM_StorageExtent: Size string, not uint64"). Empty for a namespace of this version.
std::vector<std::string> SchemaDifferences(const NORXNXA20::PCIMNamespace& cimNamespace);

}  // namespace NCimreport
