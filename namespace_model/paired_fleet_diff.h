// The comparison of two fleets read one pair of machines at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "namespace_model/namespace_diff.h"
#include "namespace_model/streamed_fleet.h"

namespace NCimreport {

// CompareInventories of the fleets of the files oldFiles and newFiles, merged whole, to the
// change, holding one machine of each side at a time: every old file is read once for its
// fleet's classes and its machine's name; then each new file is read, merged alone under the
// classes of the new files read so far and compared with its counterpart of the same name, read
// again, keeping their changes and letting the pair go; a pair compared under classes that a
// later file changed is read and compared again once the classes are settled. A machine of one
// side only is read (again) to see that it stands alone, and told as added or removed. Nothing
// when the fleets cannot be compared so (a side of fewer than two files, two machines of one
// name, a file whose objects name another machine than its own, a file that cannot be read or
// merged): the caller compares them whole, which tells any fault.
std::optional<TInventoryDiff> ComparePairedFleets(const std::vector<std::string>& oldFiles,
                                                  const std::vector<std::string>& newFiles,
                                                  const TNamespaceReader& reader, bool compareVolatile);

}  // namespace NCimreport
