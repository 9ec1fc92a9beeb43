// The comparison of two fleets read one pair of machines at a time.
#include "namespace_model/paired_fleet_diff.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "inventory_report/change_record_names.h"
#include "namespace_model/comparing_threads.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"
#include "namespace_model/paired_side_read_ahead.h"

namespace NCimreport {

namespace {

using NORXNXA20::TCIMContext;
typedef TInventoryChange::TKind TKind;

// The machine of the file read index-th, read again and merged alone under its fleet's classes;
// nothing when its objects are not that machine's alone, or the file now holds another machine.
std::optional<TInventorySide> ReadMachine(const TMergePlan& plan, std::size_t index, const TNamespaceReader& reader) {
  TInventorySide side;
  side.machineOfFleet = true;
  side.sources.push_back({plan.FileName(index), reader(plan.FileName(index))});
  const std::string& machine = plan.MachineName(index);
  if (MachineNameOf(side.sources.front()) != machine) return std::nullopt;
  side.merged = plan.Merge({{index, side.sources.front()}});
  if (!StandsAlone(side.merged, machine)) return std::nullopt;
  return side;
}

// The changes of every pair, each with its place in the comparison of the whole fleets: the
// machines first; then class by class, in the order of the classes, a class of one side only
// machine by machine in name order, else the changed instances, the removed and the added, each
// in the order of the machines' files on its side, and of the instances within a machine.
class TPairedChanges {
 public:
  // The classes in the comparison's order: the old side's, then those of the new side only.
  // Every machine of a side is merged under its side's classes.
  TPairedChanges(const TMergePlan& oldPlan, const TMergePlan& newPlan) {
    for (const TMergePlan* plan : {&oldPlan, &newPlan}) {
      for (const std::string& className : plan->Merge({})->GetClassNames(TCIMContext())) {
        classRank.emplace(className, classRank.size());
      }
    }
  }

  // The changes of the machines of one name, the old side's file index-th and the new side's
  // newIndex-th; false when they hold what a comparison of the whole fleets tells otherwise.
  bool Add(std::size_t oldIndex, std::size_t newIndex, TInventoryDiff pair) {
    for (const TSectionCount& count : pair.sections) {
      if (count.className.empty()) continue;
      auto [at, inserted] = counts.emplace(count.className, count);
      if (!inserted) {
        at->second.added += count.added;
        at->second.removed += count.removed;
        at->second.changed += count.changed;
      }
    }
    for (TInventoryChange& change : pair.changes) {
      if (change.kind == TKind::MachineNotCollected) {
        notCollected.push_back(std::move(change));
        continue;
      }
      const auto rank = classRank.find(change.className);
      if (rank == classRank.end() || change.kind == TKind::MachineAdded || change.kind == TKind::MachineRemoved) {
        return false;
      }
      TPlaced placed;
      placed.classRank = rank->second;
      switch (change.kind) {
        case TKind::SectionAdded:
        case TKind::SectionRemoved:
          placed.machine = change.machine;
          break;
        case TKind::Changed:
          placed.place = oldIndex;
          break;
        case TKind::Removed:
          placed.phase = 1;
          placed.place = oldIndex;
          break;
        default:
          placed.phase = 2;
          placed.place = newIndex;
          break;
      }
      placed.sequence = changes.size();
      placed.change = std::move(change);
      changes.push_back(std::move(placed));
    }
    return true;
  }

  // added, each with what needs a person on it (MachineFindings).
  TInventoryDiff Diff(std::vector<std::string> removed, std::vector<std::string> added,
                      std::map<std::string, std::vector<TAddedFinding>> addedFindings) {
    TInventoryDiff diff;
    std::sort(removed.begin(), removed.end());
    std::sort(added.begin(), added.end());
    std::sort(notCollected.begin(), notCollected.end(),
              [](const TInventoryChange& a, const TInventoryChange& b) { return a.machine < b.machine; });
    if (!removed.empty() || !added.empty() || !notCollected.empty()) {
      TSectionCount machines;
      machines.classTitle = NChangeRecords::MachinesTitle;
      machines.removed = removed.size();
      machines.added = added.size();
      machines.changed = notCollected.size();
      diff.sections.push_back(machines);
    }
    for (const auto& [kind, names] :
         {std::make_pair(TKind::MachineRemoved, &removed), std::make_pair(TKind::MachineAdded, &added)}) {
      for (const std::string& machine : *names) {
        TInventoryChange change;
        change.kind = kind;
        change.classTitle = NChangeRecords::MachinesTitle;
        change.machine = machine;
        if (kind == TKind::MachineAdded) change.findings = std::move(addedFindings[machine]);
        diff.changes.push_back(std::move(change));
      }
    }
    for (TInventoryChange& change : notCollected) diff.changes.push_back(std::move(change));
    std::sort(changes.begin(), changes.end(), [](const TPlaced& a, const TPlaced& b) {
      return std::tie(a.classRank, a.phase, a.place, a.machine, a.sequence) <
             std::tie(b.classRank, b.phase, b.place, b.machine, b.sequence);
    });
    // A section counts from its first change on, as the comparison of the whole fleets counts it.
    std::unordered_set<std::string> counted;
    for (TPlaced& placed : changes) {
      if (counted.insert(placed.change.className).second) diff.sections.push_back(counts.at(placed.change.className));
      diff.changes.push_back(std::move(placed.change));
    }
    return diff;
  }

 private:
  struct TPlaced {
    std::size_t classRank = 0;
    int phase = 0;          // changed, or a class of one side only; removed; added
    std::size_t place = 0;  // the machine's file among its side's: the old for changed and removed
    std::string machine;    // of a class of one side only
    std::size_t sequence = 0;  // within its pair, the order of the pair's comparison
    TInventoryChange change;
  };

  std::unordered_map<std::string, std::size_t> classRank;
  std::unordered_map<std::string, TSectionCount> counts;
  std::vector<TPlaced> changes;
  std::vector<TInventoryChange> notCollected;
};

// Of a pair compared, or a machine read again, beside: the pair's changes, whether the machine
// stood alone, or what was thrown.
struct TOutcome {
  std::optional<TInventoryDiff> diff;
  bool standsAlone = true;
  std::exception_ptr failure;
};

// The work done beside, into outcome; what it throws is kept there.
void RunBeside(TComparingThreads& comparing, TOutcome& outcome, std::function<void(TPairComparisonMemo&)> work) {
  comparing.Run([&outcome, work = std::move(work)](TPairComparisonMemo& memo) {
    try {
      work(memo);
    } catch (...) {
      outcome.failure = std::current_exception();
    }
  });
}

// The outcome, once done, as the work done in its turn would have ended: what it threw, thrown
// again; false for a machine that did not stand alone.
bool StoodAlone(TOutcome& outcome) {
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  return outcome.standsAlone;
}

}  // namespace

std::optional<TInventoryDiff> ComparePairedFleets(const std::vector<std::string>& oldFiles,
                                                  const std::vector<std::string>& newFiles,
                                                  const TNamespaceReader& reader, bool compareVolatile) {
  try {
    if (oldFiles.size() < 2 || newFiles.size() < 2) return std::nullopt;
    // The two sides' files are read side by side, each new one with the old one where its
    // machine is expected (as many places on as the last pair found says), so that a machine
    // listed alike on both sides is read once: its pair is compared at once, under the classes
    // of the files read so far, and again only once a later file changed them. A counterpart
    // read before is read again; one not read yet waits for the classes to settle.
    TMergePlan oldPlan;
    TMergePlan newPlan;
    std::vector<std::string> oldNames;
    std::vector<std::string> newNames;
    std::unordered_map<std::string, std::size_t> oldSeen;  // by machine, the first old file of it
    std::vector<std::optional<std::size_t>> aloneAt(newFiles.size());  // the new classes' generation
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> comparedAt(newFiles.size());
    // Of a machine not seen on the old side when it was read: what needs a person on it.
    std::vector<std::vector<TAddedFinding>> addedFindings(newFiles.size());
    // Each pair is compared, and let go, on threads beside; so is each machine read again.
    std::vector<TOutcome> outcomes(newFiles.size());
    std::vector<TOutcome> removedOutcomes(oldFiles.size());
    TComparingThreads comparing(NPairedFleetHold::comparingThreads, NPairedFleetHold::pairsWaiting);
    // Pairs compared as they are read; false where the fleets are to be compared whole.
    const auto compareAsRead = [&]() {
      TClassesSoFar oldSoFar;
      TClassesSoFar newSoFar;
      // Each side's files are read, and merged under the classes of the files before them, a
      // few ahead on threads of their own.
      TSideReadAhead oldAhead(oldFiles, reader, NPairedFleetHold::filesAhead, NPairedFleetHold::readingThreads);
      TSideReadAhead newAhead(newFiles, reader, NPairedFleetHold::filesAhead, NPairedFleetHold::readingThreads);
      std::size_t oldRead = 0;  // the old files read, in their order
      const auto readOld = [&]() {
        TFileReadAhead file = oldAhead.Take(oldRead);
        oldNames.push_back(file.machine);
        oldPlan.Add(file.side.sources.front());
        oldSeen.emplace(oldNames.back(), oldRead);
        ++oldRead;
        return file;
      };
      std::ptrdiff_t lag = 0;  // the place of the last pair's old file less that of its new one
      for (std::size_t j = 0; j < newFiles.size(); ++j) {
        std::optional<TFileReadAhead> oldFile;  // the old file read last, while it may be needed
        const std::ptrdiff_t expected = static_cast<std::ptrdiff_t>(j) + lag;
        while (oldRead < oldFiles.size() && static_cast<std::ptrdiff_t>(oldRead) <= expected) {
          oldFile.reset();  // one machine of each side held at a time, beside those read ahead
          oldFile = readOld();
        }
        TFileReadAhead newFile = newAhead.Take(j);
        newNames.push_back(newFile.machine);
        newPlan.Add(newFile.side.sources.front());
        auto counterpart = oldSeen.find(newNames[j]);
        // A machine gone from the old folder puts the rest one place on: the next old file is read.
        if (counterpart == oldSeen.end() && oldRead < oldFiles.size()) {
          oldFile.reset();
          oldFile = readOld();
          counterpart = oldSeen.find(newNames[j]);
        }
        if (counterpart != oldSeen.end()) {
          lag = static_cast<std::ptrdiff_t>(counterpart->second) - static_cast<std::ptrdiff_t>(j);
        }
        const std::shared_ptr<const TMergePlan> oldSettled = oldSoFar.Of(oldPlan);
        oldAhead.Publish(oldSettled);
        const std::shared_ptr<const TMergePlan> newSettled = newSoFar.Of(newPlan);
        newAhead.Publish(newSettled);
        if (!newSettled) continue;  // the classes so far are no merge's: the final pass tells
        std::optional<TInventorySide> after = MergedAlone(newSettled, std::move(newFile), newPlan.Differences(j));
        if (!after) return false;
        aloneAt[j] = newSoFar.Generation();
        if (counterpart == oldSeen.end()) addedFindings[j] = MachineFindings(*after, newNames[j]);
        if (counterpart == oldSeen.end() || !oldSettled) continue;
        const std::size_t i = counterpart->second;
        std::optional<TInventorySide> before;
        if (oldFile && i + 1 == oldRead) {
          before = MergedAlone(oldSettled, std::move(*oldFile), oldPlan.Differences(i));
        } else {
          // Read before: read again, here.
          TNamespaceSource oldSource{oldFiles[i], reader(oldFiles[i])};
          if (MachineNameOf(oldSource) != oldNames[i]) return false;
          before = MergedAlone(*oldSettled, std::move(oldSource), oldNames[i], oldPlan.Differences(i));
        }
        if (!before) return false;
        const std::pair<std::size_t, std::size_t> generations(oldSoFar.Generation(), newSoFar.Generation());
        comparedAt[j] = generations;
        RunBeside(comparing, outcomes[j],
                  [&diff = outcomes[j].diff, generations, compareVolatile, before = std::move(*before),
                   after = std::move(*after)](TPairComparisonMemo& memo) {
                    diff = CompareInventories(before, after, memo.For(generations.first, generations.second, compareVolatile));
                  });
      }
      // No pair is compared as it is read from here on: what is read is not merged ahead.
      oldAhead.Publish(nullptr);
      while (oldRead < oldFiles.size()) readOld();
      return true;
    };
    // A comparison beside that threw ends the whole as it would have in its turn, before
    // anything that the files after it did.
    const auto comparedSoFar = [&]() {
      comparing.Wait();
      for (TOutcome& outcome : outcomes) StoodAlone(outcome);
    };
    bool comparedAsRead = false;
    try {
      comparedAsRead = compareAsRead();
    } catch (...) {
      comparedSoFar();
      throw;
    }
    comparedSoFar();
    if (!comparedAsRead) return std::nullopt;
    oldPlan.Settle();
    newPlan.Settle();
    for (std::size_t i = 0; i < oldFiles.size(); ++i) {
      if (oldPlan.MachineName(i) != oldNames[i]) return std::nullopt;
    }
    for (std::size_t j = 0; j < newFiles.size(); ++j) {
      if (newPlan.MachineName(j) != newNames[j]) return std::nullopt;
    }
    const std::pair<std::size_t, std::size_t> settled(oldPlan.Generation(), newPlan.Generation());
    // Its merges define the plans' merged classes, before the merges beside share them.
    TPairedChanges changes(oldPlan, newPlan);
    // Every machine read again is read, merged and compared beside, and its outcome taken in
    // the order of the files.
    std::vector<bool> paired(oldFiles.size(), false);
    for (std::size_t j = 0; j < newFiles.size(); ++j) {
      const auto counterpart = oldSeen.find(newNames[j]);
      if (counterpart == oldSeen.end()) {
        if (aloneAt[j] == settled.second) continue;
        RunBeside(comparing, outcomes[j], [&outcome = outcomes[j], &findings = addedFindings[j], &newPlan, &newNames, j,
                                           &reader](TPairComparisonMemo&) {
          const std::optional<TInventorySide> alone = ReadMachine(newPlan, j, reader);
          outcome.standsAlone = alone.has_value();
          if (alone) findings = MachineFindings(*alone, newNames[j]);
        });
        continue;
      }
      paired[counterpart->second] = true;
      if (comparedAt[j] == settled) continue;
      RunBeside(comparing, outcomes[j], [&outcome = outcomes[j], &oldPlan, &newPlan, i = counterpart->second, j, &reader,
                                         settled, compareVolatile](TPairComparisonMemo& memo) {
        const std::optional<TInventorySide> after = ReadMachine(newPlan, j, reader);
        outcome.standsAlone = after.has_value();
        if (!after) return;
        const std::optional<TInventorySide> before = ReadMachine(oldPlan, i, reader);
        outcome.standsAlone = before.has_value();
        if (!before) return;
        outcome.diff = CompareInventories(*before, *after, memo.For(settled.first, settled.second, compareVolatile));
      });
    }
    for (std::size_t i = 0; i < oldFiles.size(); ++i) {
      if (paired[i]) continue;
      RunBeside(comparing, removedOutcomes[i], [&outcome = removedOutcomes[i], &oldPlan, i, &reader](TPairComparisonMemo&) {
        outcome.standsAlone = ReadMachine(oldPlan, i, reader).has_value();
      });
    }
    comparing.Wait();
    std::vector<std::string> added;
    std::map<std::string, std::vector<TAddedFinding>> findingsOfAdded;
    for (std::size_t j = 0; j < newFiles.size(); ++j) {
      if (!StoodAlone(outcomes[j])) return std::nullopt;
      const auto counterpart = oldSeen.find(newNames[j]);
      if (counterpart == oldSeen.end()) {
        added.push_back(newNames[j]);
        findingsOfAdded[newNames[j]] = std::move(addedFindings[j]);
        continue;
      }
      if (!changes.Add(counterpart->second, j, std::move(*outcomes[j].diff))) return std::nullopt;
      outcomes[j].diff.reset();
    }
    std::vector<std::string> removed;
    for (std::size_t i = 0; i < oldFiles.size(); ++i) {
      if (paired[i]) continue;
      if (!StoodAlone(removedOutcomes[i])) return std::nullopt;
      removed.push_back(oldPlan.MachineName(i));
    }
    return changes.Diff(std::move(removed), std::move(added), std::move(findingsOfAdded));
  } catch (const TNamespaceFileError&) {
    return std::nullopt;
  }
}

}  // namespace NCimreport
