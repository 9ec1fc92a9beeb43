// One side of a comparison of two fleets a pair of machines at a time, read ahead.
#include "namespace_model/paired_side_read_ahead.h"

#include <utility>

#include "inventory_report/fleet_machines.h"
#include "inventory_report/fleet_record_names.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/schema_version.h"

namespace NCimreport {

namespace {

using NORXNXA20::TCIMContext;

// How the source differs from this version, as its side's plan will find it once it is added: a
// guess that the plan's own finding confirms before the merge made with it is taken.
std::vector<std::string> DifferencesOf(const TNamespaceSource& source) {
  if (source.cimNamespace->GetClass(NFleetRecords::FailureClass, TCIMContext())) return {};
  return SchemaDifferences(source.cimNamespace);
}

}  // namespace

bool StandsAlone(const NORXNXA20::PCIMNamespace& merged, const std::string& machine) {
  return NReportDriver::FleetMachineNames(merged) == std::vector<std::string>{machine};
}

std::optional<TInventorySide> MergedAlone(const TMergePlan& settled, TNamespaceSource source, const std::string& machine,
                                          const std::vector<std::string>& differences) {
  TInventorySide side;
  side.machineOfFleet = true;
  side.sources.push_back(std::move(source));
  side.merged = settled.MergeAs(side.sources.front(), machine, differences);
  if (!StandsAlone(side.merged, machine)) return std::nullopt;
  return side;
}

std::optional<TInventorySide> MergedAlone(const std::shared_ptr<const TMergePlan>& settled, TFileReadAhead file,
                                          const std::vector<std::string>& differences) {
  if (file.mergedUnder == settled && file.differences == differences) return std::move(file.side);
  return MergedAlone(*settled, std::move(file.side.sources.front()), file.machine, differences);
}

std::shared_ptr<const TMergePlan> TClassesSoFar::Of(const TMergePlan& plan) {
  if (generation != plan.Generation() || !made) {
    generation = plan.Generation();
    made = true;
    try {
      std::shared_ptr<const TMergePlan> copy = plan.SettledCopy();
      // The first merge under a plan defines its merged classes: done here, on one thread.
      copy->Merge({});
      settled = std::move(copy);
    } catch (const TNamespaceFileError&) {
      settled.reset();
    }
  }
  return settled;
}

TSideReadAhead::TSideReadAhead(const std::vector<std::string>& sideFiles, const TNamespaceReader& sideReader,
                               std::size_t ahead, std::size_t threads)
    : files(sideFiles), reader(sideReader), work(sideFiles.size(), [this](std::size_t index) { return Read(index); }, ahead, threads) {}

void TSideReadAhead::Publish(const std::shared_ptr<const TMergePlan>& settled) {
  const std::lock_guard<std::mutex> lock(publishing);
  published = settled;
}

TFileReadAhead TSideReadAhead::Read(std::size_t index) {
  TFileReadAhead file;
  file.side.machineOfFleet = true;
  file.side.sources.push_back({files[index], reader(files[index])});
  const TNamespaceSource& source = file.side.sources.front();
  file.machine = MachineNameOf(source);
  std::shared_ptr<const TMergePlan> settled;
  {
    const std::lock_guard<std::mutex> lock(publishing);
    settled = published;
  }
  if (!settled) return file;
  // What cannot be merged so (its classes unknown to the files before it, say) is left to be
  // merged in its turn, under its own classes.
  try {
    file.differences = DifferencesOf(source);
    file.side.merged = settled->MergeAs(source, file.machine, file.differences);
    if (StandsAlone(file.side.merged, file.machine)) {
      file.mergedUnder = std::move(settled);
    } else {
      file.side.merged.reset();
    }
  } catch (...) {
    file.side.merged.reset();
  }
  return file;
}

}  // namespace NCimreport
