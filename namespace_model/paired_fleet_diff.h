// The comparison of two fleets read one pair of machines at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "namespace_model/namespace_diff.h"
#include "namespace_model/streamed_fleet.h"

namespace NCimreport {

// CompareInventories of the fleets of the files oldFiles and newFiles, merged whole, to the
// change, holding one machine of each side at a time: the files of the two sides are read side
// by side, each new one with the old one where its machine is expected (as many places on as
// the last pair found says, one more when that is another machine's), each added to its side's
// classes; a new machine is merged alone under the classes of its side's files read so far and
// compared with the old machine of the same name, merged likewise: the one read beside it, else
// one read before, read again; the pair is let go, keeping its changes. A pair compared under classes
// that a later file changed, or whose old machine comes later, is read and compared again once
// the classes are settled. A machine of one side only is read (again) to see that it stands
// alone, and told as added or removed. Nothing when the fleets cannot be compared so (a side of
// fewer than two files, two machines of one name, a file whose objects name another machine
// than its own, a file that cannot be read or merged): the caller compares them whole, which
// tells any fault. Each new file is read on a thread of its own while the old files beside it are
// read: the reader is called from two threads at once.
std::optional<TInventoryDiff> ComparePairedFleets(const std::vector<std::string>& oldFiles,
                                                  const std::vector<std::string>& newFiles,
                                                  const TNamespaceReader& reader, bool compareVolatile);

}  // namespace NCimreport
