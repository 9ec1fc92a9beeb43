// The cost of hostile inputs, in proportion to their size: a namespace file of one long list of
// objects, a value of one long word, many classes in chains as deep as a class may be, and many
// subclasses of one class of many properties. The
// time per element stays flat from a thousand to a million (the fitted complexity is N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "platform/nxacore/memory_class.h"
#include "platform/report/word_break.h"

namespace {

// One array of N objects, each an instance of a class without keys.
std::string ObjectListText(std::int64_t objects) {
  std::string text = R"({"namespace": "root/cimv2", "classes": [{"name": "A"}], "instances": [)";
  for (std::int64_t i = 0; i < objects; ++i) text += i == 0 ? R"({"class": "A"})" : R"(, {"class": "A"})";
  return text + "]}";
}

// Reads the namespace text that makeText gives for N elements.
void ReadText(benchmark::State& state, std::string (*makeText)(std::int64_t)) {
  const std::int64_t elements = state.range(0);
  const std::string text = makeText(elements);
  for (auto _ : state) benchmark::DoNotOptimize(NCimreport::ParseNamespaceText(text, "bench.json"));
  state.SetComplexityN(elements);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * elements);
}

void BM_ObjectList(benchmark::State& state) { ReadText(state, ObjectListText); }
BENCHMARK(BM_ObjectList)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One word of N characters in a cell 20 wide: cut into pieces as wide as the cell.
void BM_LongWord(benchmark::State& state) {
  const std::int64_t characters = state.range(0);
  const std::vector<std::string> paragraphs{std::string(static_cast<std::size_t>(characters), 'x')};
  for (auto _ : state) {
    benchmark::DoNotOptimize(NWordBreak::BreakLines(paragraphs, 20, NWordBreak::TCellKind::Recorded));
  }
  state.SetComplexityN(characters);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * characters);
}
BENCHMARK(BM_LongWord)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// N classes, each deriving from the one before it up to the deepest a class may be, then a new
// chain; one property each.
std::string ClassChainText(std::int64_t classes) {
  const std::int64_t chainLength = static_cast<std::int64_t>(NORXNXA20::TMemoryClass::maxSuperClasses) + 1;
  std::string text = R"({"namespace": "root/cimv2", "classes": [)";
  for (std::int64_t i = 0; i < classes; ++i) {
    if (i != 0) text += ", ";
    const std::string name = "C" + std::to_string(i);
    text += R"({"name": ")" + name + '"';
    if (i % chainLength != 0) text += R"(, "superClass": "C)" + std::to_string(i - 1) + '"';
    text += R"(, "properties": [{"name": "P)" + std::to_string(i) + R"(", "type": "string"}]})";
  }
  return text + "]}";
}

void BM_ClassChains(benchmark::State& state) { ReadText(state, ClassChainText); }
BENCHMARK(BM_ClassChains)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One class of N/2 properties and N/2 subclasses of it, one property each: N elements.
std::string WideClassText(std::int64_t elements) {
  std::string text = R"({"namespace": "root/cimv2", "classes": [{"name": "W", "properties": [)";
  for (std::int64_t i = 0; i < elements / 2; ++i) {
    text += (i == 0 ? R"({"name": "P)" : R"(, {"name": "P)") + std::to_string(i) + R"(", "type": "string"})";
  }
  text += "]}";
  for (std::int64_t i = 0; i < elements / 2; ++i) {
    text += R"(, {"name": "S)" + std::to_string(i) + R"(", "superClass": "W", "properties": [{"name": "Q", "type": "string"}]})";
  }
  return text + "]}";
}

void BM_SubclassesOfAWideClass(benchmark::State& state) { ReadText(state, WideClassText); }
BENCHMARK(BM_SubclassesOfAWideClass)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
