// The fleet of a report read one machine at a time: the table from each machine's summary, then
// each machine's sections from its namespace read again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/cim_objects.h"

namespace NCimreport {

// Reads the namespace file of that name (LoadNamespaceFile, or a stand-in in tests and benches).
// While a machine's sections are written, the fleet reads the next machine's file on another
// thread: a reader is called from one thread at a time, not always the same, unless it is given
// as one that may be called from several at once.
typedef std::function<NORXNXA20::PCIMNamespace(const std::string& fileName)> TNamespaceReader;

// How a reader may be called. From several threads at once, the fleet reads and merges a few files
// ahead on a few threads, holding those files too; one at a time, it holds one file read at a time.
enum class TReaderCalls { OneAtATime, Concurrent };

// The namespace a report of the files is written from, as MergeNamespaces of them all would
// write it, holding only what the fleet table reads (and what needs a person) of each machine:
// every file is read before the report for its classes, its machine's name and its summary (its
// objects merged under the classes of the files read so far and let go; read again once they
// changed since) and once more while its machine's sections are written
// (NReportDriver::IFleetMachineSource). A fleet that the summaries cannot
// stand for (fewer than two machines, a machine of no system or of two, a namespace of changes)
// comes back merged whole. Throws TNamespaceFileError as LoadNamespaces does.
NORXNXA20::PCIMNamespace LoadStreamedFleet(const std::vector<std::string>& files, const TNamespaceReader& reader,
                                           TReaderCalls calls = TReaderCalls::OneAtATime);

}  // namespace NCimreport
