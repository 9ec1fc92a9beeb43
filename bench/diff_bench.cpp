// Speed of the comparison of two fleets: 10, 100 and 1,000 machines made from the fixture
// machine, a tenth of them changed between the two, read and merged beforehand; timed are the
// comparison and the change records made from it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "namespace_model/change_namespace.h"
#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_file.h"
#include "tests/support/fleet_fixture.h"

namespace {

// One inventory of count machines; with changed set, every tenth machine has more memory and
// another first disk.
NCimreport::TInventorySide Fleet(std::size_t count, bool changed) {
  static const std::string fixture = NFleetFixture::FixtureNamespaceText();
  const std::uint64_t gib = std::uint64_t(1) << 30;
  NCimreport::TInventorySide side;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t more = changed && i % 10 == 0 ? 1 : 0;
    const std::string text = NFleetFixture::MachineVariant(
        fixture, {"host-" + std::to_string(10000 + i), "FX-" + std::to_string(1000 + i % 7),
                  (8 + i % 120 + more) * gib, (256 + i % 4000 + more) * gib});
    const std::string name = "machine-" + std::to_string(i) + ".json";
    side.sources.push_back({name, NCimreport::ParseNamespaceText(text, name)});
  }
  side.merged = NCimreport::MergeNamespaces(side.sources);
  return side;
}

void BM_CompareFleets(benchmark::State& state) {
  const std::size_t machines = static_cast<std::size_t>(state.range(0));
  const NCimreport::TInventorySide before = Fleet(machines, false);
  const NCimreport::TInventorySide after = Fleet(machines, true);
  std::size_t changes = 0;
  for (auto _ : state) {
    const NCimreport::TInventoryDiff diff = NCimreport::CompareInventories(before, after, false);
    benchmark::DoNotOptimize(NCimreport::MakeChangeNamespace(diff, "old", "new", false));
    changes = diff.changes.size();
  }
  state.counters["changes"] = static_cast<double>(changes);
  // The inverse of machines per second: the time of one machine.
  state.counters["time_per_machine"] = benchmark::Counter(
      static_cast<double>(machines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_CompareFleets)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
