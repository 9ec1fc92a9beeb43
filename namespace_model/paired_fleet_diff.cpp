// The comparison of two fleets read one pair of machines at a time.
#include "namespace_model/paired_fleet_diff.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "inventory_report/change_record_names.h"
#include "inventory_report/fleet_machines.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"

namespace NCimreport {

namespace {

using NORXNXA20::TCIMContext;
typedef TInventoryChange::TKind TKind;

// The plan of one side's files, each read once; false when its machines' names are not their own
// (two of one name, told apart by their files) or it is no fleet.
bool PlanSide(const std::vector<std::string>& files, const TNamespaceReader& reader, TMergePlan& plan) {
  if (files.size() < 2) return false;
  std::vector<std::string> ownNames;
  for (const std::string& file : files) {
    const TNamespaceSource source{file, reader(file)};
    ownNames.push_back(MachineNameOf(source));
    plan.Add(source);
  }
  plan.Settle();
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (plan.MachineName(i) != ownNames[i]) return false;
  }
  return true;
}

// True when the objects of a file merged alone are its machine's alone.
bool StandsAlone(const NORXNXA20::PCIMNamespace& merged, const std::string& machine) {
  return NReportDriver::FleetMachineNames(merged) == std::vector<std::string>{machine};
}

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

  TInventoryDiff Diff(std::vector<std::string> removed, std::vector<std::string> added) {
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

}  // namespace

std::optional<TInventoryDiff> ComparePairedFleets(const std::vector<std::string>& oldFiles,
                                                  const std::vector<std::string>& newFiles,
                                                  const TNamespaceReader& reader, bool compareVolatile) {
  try {
    TMergePlan oldPlan;
    if (!PlanSide(oldFiles, reader, oldPlan) || newFiles.size() < 2) return std::nullopt;
    std::unordered_map<std::string, std::size_t> oldIndexOf;
    for (std::size_t i = 0; i < oldPlan.SourceCount(); ++i) oldIndexOf.emplace(oldPlan.MachineName(i), i);
    // Each new file is compared with its counterpart as it is read, under the new side's classes
    // of the files read so far; a comparison made under classes that a later file changed is
    // made again once the classes are settled.
    TMergePlan newPlan;
    std::vector<std::string> newNames;
    std::vector<std::optional<std::size_t>> comparedAt(newFiles.size());  // the classes' generation
    std::vector<std::optional<TInventoryDiff>> pairDiffs(newFiles.size());
    std::unique_ptr<TMergePlan> settled;
    std::optional<std::size_t> settledGeneration;
    for (std::size_t j = 0; j < newFiles.size(); ++j) {
      TInventorySide after;
      after.machineOfFleet = true;
      after.sources.push_back({newFiles[j], reader(newFiles[j])});
      const TNamespaceSource& source = after.sources.front();
      newNames.push_back(MachineNameOf(source));
      newPlan.Add(source);
      if (settledGeneration != newPlan.Generation()) {
        settledGeneration = newPlan.Generation();
        try {
          settled = newPlan.SettledCopy();
        } catch (const TNamespaceFileError&) {
          settled.reset();  // the classes so far are no merge's: the final pass tells
        }
      }
      if (!settled) continue;
      after.merged = settled->MergeAs(source, newNames[j], newPlan.Differences(j));
      if (!StandsAlone(after.merged, newNames[j])) return std::nullopt;
      const auto counterpart = oldIndexOf.find(newNames[j]);
      if (counterpart != oldIndexOf.end()) {
        const std::optional<TInventorySide> before = ReadMachine(oldPlan, counterpart->second, reader);
        if (!before) return std::nullopt;
        pairDiffs[j] = CompareInventories(*before, after, compareVolatile);
      }
      comparedAt[j] = *settledGeneration;
    }
    newPlan.Settle();
    for (std::size_t j = 0; j < newFiles.size(); ++j) {
      if (newPlan.MachineName(j) != newNames[j]) return std::nullopt;
    }
    TPairedChanges changes(oldPlan, newPlan);
    std::vector<bool> paired(oldPlan.SourceCount(), false);
    std::vector<std::string> added;
    for (std::size_t j = 0; j < newFiles.size(); ++j) {
      const auto counterpart = oldIndexOf.find(newNames[j]);
      if (comparedAt[j] != newPlan.Generation()) {
        const std::optional<TInventorySide> after = ReadMachine(newPlan, j, reader);
        if (!after) return std::nullopt;
        if (counterpart != oldIndexOf.end()) {
          const std::optional<TInventorySide> before = ReadMachine(oldPlan, counterpart->second, reader);
          if (!before) return std::nullopt;
          pairDiffs[j] = CompareInventories(*before, *after, compareVolatile);
        }
      }
      if (counterpart == oldIndexOf.end()) {
        added.push_back(newNames[j]);
        continue;
      }
      paired[counterpart->second] = true;
      if (!changes.Add(counterpart->second, j, std::move(*pairDiffs[j]))) return std::nullopt;
      pairDiffs[j].reset();
    }
    std::vector<std::string> removed;
    for (std::size_t i = 0; i < oldPlan.SourceCount(); ++i) {
      if (paired[i]) continue;
      if (!ReadMachine(oldPlan, i, reader)) return std::nullopt;
      removed.push_back(oldPlan.MachineName(i));
    }
    return changes.Diff(std::move(removed), std::move(added));
  } catch (const TNamespaceFileError&) {
    return std::nullopt;
  }
}

}  // namespace NCimreport
