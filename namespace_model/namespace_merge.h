// The merge of many machines' namespaces into one, each object still saying which machine it is of.
#pragma once

#include <string>
#include <vector>

#include "host/cim_objects.h"

namespace NCimreport {

// One loaded namespace and the file it came from.
struct TNamespaceSource {
  std::string fileName;
  NORXNXA20::PCIMNamespace cimNamespace;
};

// Names of what the merge adds (docs/fleet.md).
namespace NMachineScope {
inline const char* const SystemClass = "CIM_ComputerSystem";
inline const char* const SystemName = "SystemName";
inline const char* const SystemCreationClassName = "SystemCreationClassName";
inline const char* const CreationClassName = "CreationClassName";
// The qualifier, true, on every property declaration the merge added, so that a report of one
// machine of the merged namespace can leave them out.
inline const char* const AddedQualifier = "MachineScope";
}  // namespace NMachineScope

// The machine a namespace holds: the Name of its first CIM_ComputerSystem, else the file's
// name without folder and ".json".
std::string MachineNameOf(const TNamespaceSource& source);

// The names the merge gives the sources' machines, in the order of the sources: each machine's
// own, or with its file's name (or path) where two share one. Throws TNamespaceFileError for a
// file given twice.
std::vector<std::string> MergedMachineNames(const std::vector<TNamespaceSource>& sources);

// One namespace holding every source's classes and instances. A single source comes back as it
// is. Otherwise every instance of a class that is not an association carries SystemName (the
// machine's name) and SystemCreationClassName, and CreationClassName (its own class); where the
// class has keys they are keys too, so instances of different machines never collide. The
// system's own instance carries CreationClassName. Associations link the merged instances of
// their own machine. Machines of the same name are told apart by file name: "web1 (b.json)".
// Throws TNamespaceFileError, one line naming the file and the place, when two sources declare
// a class differently or a source's objects cannot be merged.
NORXNXA20::PCIMNamespace MergeNamespaces(const std::vector<TNamespaceSource>& sources);

}  // namespace NCimreport
