// The export beside the text report: one fleet of 100 machines made from the fixture machine,
// merged once, then written by each plug-in's consumer as the program runs it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "consumer/text_namespace_consumer.h"
#include "json_export/json_namespace_consumer.h"
#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"
#include "tests/support/fleet_fixture.h"

namespace {

constexpr std::size_t kMachines = 100;
const std::string reportBase = (std::filesystem::temp_directory_path() / "json_export_bench").string();

NORXNXA20::PCIMNamespace Fleet() {
  const std::string fixture = NFleetFixture::FixtureNamespaceText();
  std::vector<NCimreport::TNamespaceSource> machines;
  for (std::size_t i = 0; i < kMachines; ++i) {
    const std::string name = "bench-" + std::to_string(i);
    const std::string text = NFleetFixture::MachineVariant(
        fixture, {name, "FX-" + std::to_string(i % 5), (16 + i % 64) << 30, (512 + i % 2048) << 30});
    machines.push_back({name + ".json", NCimreport::ParseNamespaceText(text, name + ".json")});
  }
  return NCimreport::MergeNamespaces(machines);
}

// The context the program gives: the report's name and the page it asks for.
NORXNXA20::TCIMContext Context() {
  return {{"filename", NORXNXA20::TCIMValue(reportBase)}, {"width", NORXNXA20::TCIMValue::Unsigned(200)}};
}

template <typename TConsumer>
void WriteFleet(benchmark::State& state, const std::string& suffix) {
  const NORXNXA20::PCIMNamespace fleet = Fleet();
  TConsumer consumer("/opt/root");
  for (auto _ : state) consumer.Consume(fleet, Context());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(reportBase + suffix));
  state.counters["time_per_machine"] = benchmark::Counter(
      static_cast<double>(kMachines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove(reportBase + suffix);
}

void BM_TextReport(benchmark::State& state) { WriteFleet<NORXNXA20::TTextNamespaceConsumer>(state, ".txt"); }
void BM_JsonExport(benchmark::State& state) { WriteFleet<NORXNXA20::TJsonNamespaceConsumer>(state, ".jsonl"); }

BENCHMARK(BM_TextReport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JsonExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
