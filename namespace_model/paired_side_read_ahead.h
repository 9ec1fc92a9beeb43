// One side of a comparison of two fleets a pair of machines at a time: its files read, and each
// machine merged alone, on a few threads ahead of their turn.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_merge.h"
#include "namespace_model/ordered_work.h"
#include "namespace_model/streamed_fleet.h"

namespace NCimreport {

// A file of a side, read: its one source, and its machine merged alone under the classes of the
// side's files read before it, where they were known and it stood alone under them.
struct TFileReadAhead {
  TInventorySide side;  // machineOfFleet, its one source; merged only with mergedUnder
  std::string machine;  // MachineNameOf the source
  std::shared_ptr<const TMergePlan> mergedUnder;
  std::vector<std::string> differences;  // those the merge took as the file's (TMergePlan::Differences)
};

// True when the objects of a file merged alone are its machine's alone.
bool StandsAlone(const NORXNXA20::PCIMNamespace& merged, const std::string& machine);

// The source's machine merged alone under the classes of a plan not settled with it; nothing when
// its objects are not that machine's alone.
std::optional<TInventorySide> MergedAlone(const TMergePlan& settled, TNamespaceSource source, const std::string& machine,
                                          const std::vector<std::string>& differences);

// MergedAlone of the file under settled, with the differences its side's plan found in it: the
// merge made ahead when it was made under the same classes and differences, else made now.
std::optional<TInventorySide> MergedAlone(const std::shared_ptr<const TMergePlan>& settled, TFileReadAhead file,
                                          const std::vector<std::string>& differences);

// A side's plan settled with the files added so far, made again only when a file changed what a
// merge is made with. Each one made has its classes defined before it is handed out, so that
// merges under it on several threads at once only read it.
class TClassesSoFar {
 public:
  // Null when the classes so far are no merge's.
  std::shared_ptr<const TMergePlan> Of(const TMergePlan& plan);
  // Of the plan last settled.
  std::size_t Generation() const { return generation; }

 private:
  bool made = false;
  std::size_t generation = 0;
  std::shared_ptr<const TMergePlan> settled;
};

// The files of a side taken in their order, each read (and merged, where the classes it is
// merged under are published) at most `ahead` files ahead of the one taken, on at most `threads`
// worker threads. The reader is called from several threads at once.
class TSideReadAhead {
 public:
  TSideReadAhead(const std::vector<std::string>& files, const TNamespaceReader& reader, std::size_t ahead,
                 std::size_t threads);

  // The file index-th, the one after the file taken last or a later one; throws what reading it
  // threw.
  TFileReadAhead Take(std::size_t index) { return work.Take(index); }

  // The classes the files read from now on are merged under; null for none.
  void Publish(const std::shared_ptr<const TMergePlan>& settled);

 private:
  TFileReadAhead Read(std::size_t index);

  const std::vector<std::string>& files;
  const TNamespaceReader& reader;
  std::mutex publishing;
  std::shared_ptr<const TMergePlan> published;
  TOrderedWork<TFileReadAhead> work;  // last: its workers start once the rest is built
};

}  // namespace NCimreport
