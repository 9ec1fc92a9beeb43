// The comparison of two fleets read one pair of machines at a time.
#pragma once

#include <cstddef>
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
// tells any fault. The files of each side are read, and merged, a few ahead on threads of their
// own, and the pairs compared on others (NPairedFleetHold), the outcome the same as done in
// turn: the reader is called from several threads at once.
// What the comparison of two fleets by pairs holds at once, whatever the fleets' size: on each
// side the files read ahead of the one taken; the pair taken; the pairs being compared on the
// threads beside, or waiting for one. Threads are fewer on a machine of fewer cores.
namespace NPairedFleetHold {
inline constexpr std::size_t filesAhead = 6;  // per side
inline constexpr std::size_t readingThreads = 3;  // per side
inline constexpr std::size_t comparingThreads = 3;
inline constexpr std::size_t pairsWaiting = 3;
// The most namespaces read that are held at once: those read ahead, three on the caller's thread
// (a pair and an old file read again), and two of each pair compared or waiting.
inline constexpr std::size_t namespaces = 2 * filesAhead + 3 + 2 * (comparingThreads + pairsWaiting);
}  // namespace NPairedFleetHold

std::optional<TInventoryDiff> ComparePairedFleets(const std::vector<std::string>& oldFiles,
                                                  const std::vector<std::string>& newFiles,
                                                  const TNamespaceReader& reader, bool compareVolatile);

}  // namespace NCimreport
