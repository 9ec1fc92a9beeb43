// Speed and peak memory of the comparison of two fleets: 10 to 10,000 machines made from the
// fixture machine, a tenth of them changed between the two. Timed are the comparison and the
// change records made from it, of fleets read and merged beforehand; and the whole of it from the
// namespace texts, the two fleets held whole, and read a pair of machines at a time as cimreport
// reads its files.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "namespace_model/change_namespace.h"
#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/paired_fleet_diff.h"
#include "support/counted_heap.h"
#include "tests/support/fleet_fixture.h"

namespace {

// The namespace texts of count machines; with changed set, every tenth machine has more memory
// and another first disk.
std::vector<std::string> FleetTexts(std::size_t count, bool changed) {
  static const std::string fixture = NFleetFixture::FixtureNamespaceText();
  const std::uint64_t gib = std::uint64_t(1) << 30;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t more = changed && i % 10 == 0 ? 1 : 0;
    texts.push_back(NFleetFixture::MachineVariant(
        fixture, {"host-" + std::to_string(10000 + i), "FX-" + std::to_string(1000 + i % 7),
                  (8 + i % 120 + more) * gib, (256 + i % 4000 + more) * gib}));
  }
  return texts;
}

// The files of a fleet: "old/machine-100000.json" and on.
std::string FileName(const char* side, std::size_t index) {
  return std::string(side) + "/machine-" + std::to_string(100000 + index) + ".json";
}

NCimreport::TInventorySide Fleet(const std::vector<std::string>& texts, const char* sideName) {
  NCimreport::TInventorySide side;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string name = FileName(sideName, i);
    side.sources.push_back({name, NCimreport::ParseNamespaceText(texts[i], name)});
  }
  side.merged = NCimreport::MergeNamespaces(side.sources);
  return side;
}

void SetTimePerMachine(benchmark::State& state, std::size_t machines) {
  // The inverse of machines per second: the time of one machine.
  state.counters["time_per_machine"] = benchmark::Counter(
      static_cast<double>(machines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

void BM_CompareFleets(benchmark::State& state) {
  const std::size_t machines = static_cast<std::size_t>(state.range(0));
  const NCimreport::TInventorySide before = Fleet(FleetTexts(machines, false), "old");
  const NCimreport::TInventorySide after = Fleet(FleetTexts(machines, true), "new");
  std::size_t changes = 0;
  for (auto _ : state) {
    const NCimreport::TInventoryDiff diff = NCimreport::CompareInventories(before, after, false);
    benchmark::DoNotOptimize(NCimreport::MakeChangeNamespace(diff, "old", "new", false));
    changes = diff.changes.size();
  }
  state.counters["changes"] = static_cast<double>(changes);
  SetTimePerMachine(state, machines);
}

// The change records of the two fleets' texts, compared whole: both read and merged, then compared.
std::size_t CompareWhole(const std::vector<std::string>& oldTexts, const std::vector<std::string>& newTexts) {
  const NCimreport::TInventorySide before = Fleet(oldTexts, "old");
  const NCimreport::TInventorySide after = Fleet(newTexts, "new");
  const NCimreport::TInventoryDiff diff = NCimreport::CompareInventories(before, after, false);
  benchmark::DoNotOptimize(NCimreport::MakeChangeNamespace(diff, "old", "new", false));
  return diff.changes.size();
}

// The same, a pair of machines at a time as cimreport compares two folders; the texts stand for
// the files.
std::size_t ComparePaired(const std::vector<std::string>& oldTexts, const std::vector<std::string>& newTexts) {
  std::vector<std::string> oldFiles;
  std::vector<std::string> newFiles;
  for (std::size_t i = 0; i < oldTexts.size(); ++i) oldFiles.push_back(FileName("old", i));
  for (std::size_t i = 0; i < newTexts.size(); ++i) newFiles.push_back(FileName("new", i));
  const NCimreport::TNamespaceReader reader = [&](const std::string& file) {
    const std::size_t index = std::stoul(file.substr(std::string("old/machine-").size())) - 100000;
    return NCimreport::ParseNamespaceText(file[0] == 'o' ? oldTexts[index] : newTexts[index], file);
  };
  const std::optional<NCimreport::TInventoryDiff> diff = NCimreport::ComparePairedFleets(oldFiles, newFiles, reader, false);
  if (!diff) throw std::logic_error("the fleets were not compared by pairs");
  benchmark::DoNotOptimize(NCimreport::MakeChangeNamespace(*diff, "old", "new", false));
  return diff->changes.size();
}

// Per machine: the time of one comparison and the most memory it held beyond what the program
// held before (every allocation counted).
void MeasureComparison(benchmark::State& state,
                       std::size_t (*compare)(const std::vector<std::string>&, const std::vector<std::string>&)) {
  const std::size_t machines = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> oldTexts = FleetTexts(machines, false);
  const std::vector<std::string> newTexts = FleetTexts(machines, true);
  std::int64_t peakPerRun = 0;
  std::size_t changes = 0;
  for (auto _ : state) {
    NCountedHeap::Start();
    changes = compare(oldTexts, newTexts);
    peakPerRun = std::max(peakPerRun, NCountedHeap::Stop());
  }
  state.counters["changes"] = static_cast<double>(changes);
  SetTimePerMachine(state, machines);
  state.counters["peak_MiB_per_machine"] =
      static_cast<double>(peakPerRun) / static_cast<double>(machines) / (1024.0 * 1024.0);
}

void BM_CompareFleetsWhole(benchmark::State& state) { MeasureComparison(state, CompareWhole); }
void BM_CompareFleetsPaired(benchmark::State& state) { MeasureComparison(state, ComparePaired); }

BENCHMARK(BM_CompareFleets)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareFleetsWhole)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareFleetsPaired)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Up to 10,000 machines, once each (run by name: the largest take minutes, and held whole some
// gigabytes; --benchmark_filter='BM_CompareFleets(Whole|Paired)/1000/' for one size).
BENCHMARK(BM_CompareFleetsWhole)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareFleetsPaired)->Arg(3000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
