// Speed and peak memory of a fleet report: 10 to 10,000 machines made from the fixture machine,
// each read from its namespace text, merged and rendered through the text writer; the fleet held
// whole, and read one machine at a time as cimreport reads its files.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_readings.h"
#include "namespace_model/namespace_merge.h"
#include "namespace_model/streamed_fleet.h"
#include "report/report.h"
#include "tests/support/counted_heap.h"
#include "tests/support/fleet_fixture.h"
#include "writer/text_writer.h"

namespace {

const std::string reportBase = (std::filesystem::temp_directory_path() / "fleet_bench").string();

// The namespace texts of count machines, each with its own name and figures.
std::vector<std::string> FleetTexts(std::size_t count) {
  static const std::string fixture = NFleetFixture::FixtureNamespaceText();
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t gib = std::uint64_t(1) << 30;
    texts.push_back(NFleetFixture::MachineVariant(
        fixture, {"host-" + std::to_string(10000 + i), "FX-" + std::to_string(1000 + i % 7),
                  (8 + i % 120) * gib, (256 + i % 4000) * gib}));
  }
  return texts;
}

std::vector<NCimreport::TNamespaceSource> ReadFleet(const std::vector<std::string>& texts) {
  std::vector<NCimreport::TNamespaceSource> sources;
  sources.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string name = "machine-" + std::to_string(i) + ".json";
    sources.push_back({name, NCimreport::ParseNamespaceText(texts[i], name)});
  }
  return sources;
}

void Render(const NORXNXA20::PCIMNamespace& merged) {
  const NORXNXA20::TCIMContext context{{"filename", NORXNXA20::TCIMValue(reportBase)}};
  TReport report(merged, context, "/opt/root");
  TTextWriter writer;
  report.Write(&writer, context);
}

void RenderFleet(const std::vector<std::string>& texts) { Render(NCimreport::MergeNamespaces(ReadFleet(texts))); }

void SetTimePerMachine(benchmark::State& state, std::size_t machines) {
  // The inverse of machines per second: the time of one machine.
  state.counters["time_per_machine"] = benchmark::Counter(
      static_cast<double>(machines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

// Per machine: the time of one fleet (read, merge, render) and the most memory it held beyond
// what the program held before.
void MeasureFleet(benchmark::State& state, void (*render)(const std::vector<std::string>&)) {
  const std::size_t machines = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> texts = FleetTexts(machines);
  std::int64_t peakPerRun = 0;
  for (auto _ : state) {
    NCountedHeap::Start();
    render(texts);
    peakPerRun = std::max(peakPerRun, NCountedHeap::Stop());
  }
  std::filesystem::remove(reportBase + ".txt");
  SetTimePerMachine(state, machines);
  state.counters["peak_MiB_per_machine"] =
      static_cast<double>(peakPerRun) / static_cast<double>(machines) / (1024.0 * 1024.0);
}

void BM_FleetReport(benchmark::State& state) { MeasureFleet(state, RenderFleet); }

// The report as cimreport writes it from files: the table from each machine's summary, then each
// machine read again, written and let go. The texts stand for the files, read from several threads.
NORXNXA20::PCIMNamespace LoadStreamedFleet(const std::vector<std::string>& texts) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < texts.size(); ++i) files.push_back("machine-" + std::to_string(100000 + i) + ".json");
  const NCimreport::TNamespaceReader reader = [&texts](const std::string& file) {
    const std::size_t index = std::stoul(file.substr(std::string("machine-").size())) - 100000;
    return NCimreport::ParseNamespaceText(texts[index], file);
  };
  return NCimreport::LoadStreamedFleet(files, reader, NCimreport::TReaderCalls::Concurrent);
}

void RenderStreamedFleet(const std::vector<std::string>& texts) { Render(LoadStreamedFleet(texts)); }

void BM_FleetReportStreamed(benchmark::State& state) { MeasureFleet(state, RenderStreamedFleet); }

// The first pass of the fleet read one machine at a time alone: every file read for the table's
// summaries, which are what the fleet holds once the pass is done.
void BM_FleetSummaries(benchmark::State& state) {
  MeasureFleet(state, [](const std::vector<std::string>& texts) { benchmark::DoNotOptimize(LoadStreamedFleet(texts)); });
}

// The three steps of a fleet report apart: reading the namespace texts, merging, rendering.
void BM_FleetRead(benchmark::State& state) {
  const std::vector<std::string> texts = FleetTexts(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadFleet(texts));
  SetTimePerMachine(state, texts.size());
}

// One machine's namespace text read as cimreport reads it, and by the checked reading alone, the
// one that a text with a fault takes: what the quick reading of a good text saves.
void BM_NamespaceRead(benchmark::State& state) {
  const std::string text = FleetTexts(1).front();
  for (auto _ : state) benchmark::DoNotOptimize(NCimreport::ParseNamespaceText(text, "bench.json"));
}

void BM_NamespaceReadChecked(benchmark::State& state) {
  const std::string text = FleetTexts(1).front();
  for (auto _ : state) benchmark::DoNotOptimize(NCimreport::NNamespaceFile::ParseCheckedNamespaceText(text, "bench.json"));
}

void BM_FleetMerge(benchmark::State& state) {
  const std::vector<NCimreport::TNamespaceSource> sources = ReadFleet(FleetTexts(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(NCimreport::MergeNamespaces(sources));
  SetTimePerMachine(state, sources.size());
}

void BM_FleetRender(benchmark::State& state) {
  const NORXNXA20::PCIMNamespace merged =
      NCimreport::MergeNamespaces(ReadFleet(FleetTexts(static_cast<std::size_t>(state.range(0)))));
  for (auto _ : state) Render(merged);
  std::filesystem::remove(reportBase + ".txt");
  SetTimePerMachine(state, static_cast<std::size_t>(state.range(0)));
}

BENCHMARK(BM_FleetReport)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond)->UseRealTime();
// Held whole, and read one machine at a time, up to 10,000 machines (run by name: the largest
// takes minutes, --benchmark_filter=BM_FleetReport/1000 for one).
BENCHMARK(BM_FleetReport)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FleetReportStreamed)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FleetReportStreamed)->Arg(3000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FleetSummaries)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FleetRead)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NamespaceRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NamespaceReadChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetMerge)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FleetRender)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
