// Speed of the text layout: a large table whose rows wrap onto continuation lines, built cell by
// cell and as one grid, one cell of very many line-break elements, and for each table the same
// bytes written with the same number of writes and nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/text_writer_access.h"
#include "writer/text_writer.h"


namespace {

const std::string kReportBase = (std::filesystem::temp_directory_path() / "text_layout_bench").string();
const std::string kReportFile = kReportBase + ".txt";
constexpr std::int32_t kTableRows = 100000;

void OpenReport(TTextWriter& writer) {
  NORXNXA20::TCIMContext context;
  context["filename"] = NORXNXA20::TCIMValue(kReportBase);
  writer.BeginReport(NORXNXA20::PCIMNamespace(), context, "");
}

// Three columns of 20, 30 and 50 percent (38, 58 and 98 characters). The second and third
// cells hold two to four line-break elements, so each row takes two to four lines.
std::vector<std::string> TableTexts() {
  std::vector<std::string> texts;
  texts.reserve(3 * kTableRows);
  for (std::int32_t row = 0; row < kTableRows; ++row) {
    const std::int32_t extra = row % 3 + 1;
    texts.push_back("Device " + std::to_string(row));
    std::string elements = "element 0";
    std::string longElements(70, static_cast<char>('a' + row % 26));
    for (std::int32_t element = 1; element <= extra; ++element) {
      elements += " \v element " + std::to_string(element);
      longElements += " \v " + std::string(static_cast<std::size_t>(60 + 10 * element), 'x');
    }
    texts.push_back(elements);
    texts.push_back(longElements);
  }
  return texts;
}

constexpr std::int32_t kColumnWidths[] = {38, 58, 98};

// A table assembled row by row, as the report driver does: each row a BeginTableRow, three
// recorded cells and an EndTableRow, every one of them an operation of its own.
void WriteRows(TTextWriter& writer, const std::vector<std::string>& texts) {
  for (std::size_t row = 0; row < texts.size(); row += 3) {
    writer.BeginTableRow(true);
    for (std::size_t column = 0; column < 3; ++column) {
      TTextWriterTestAccess::WriteRecordedCell(writer, texts[row + column], kColumnWidths[column]);
    }
    writer.EndTableRow();
  }
}

struct TGrid {
  std::vector<TReportTable::TCell> cells;
  TReportTable table;

  explicit TGrid(const std::vector<std::string>& texts) {
    cells.resize(texts.size());
    table.columnPercents = {20, 30, 50};
    table.cellStride = 3;
    table.columnCount = 3;
    table.rowCount = kTableRows;
    Refill(texts);
  }
  void Refill(const std::vector<std::string>& texts) {
    for (std::size_t cell = 0; cell < texts.size(); ++cell) cells[cell].text = texts[cell];
    table.cells = cells.data();
  }
};

// What one run writes, so that its baseline writes the same.
struct TRunOutput {
  std::string bytes;
  std::uint64_t writes = 0;
  std::int64_t lines = 0;
};

template <typename TWrite>
TRunOutput CaptureOutput(TWrite write) {
  TRunOutput result;
  TTextWriter writer;
  OpenReport(writer);
  const std::uint64_t before = TTextWriterTestAccess::CommitCount(writer);
  write(writer);
  result.writes = TTextWriterTestAccess::CommitCount(writer) - before;
  std::ifstream in(kReportFile, std::ios::binary);
  result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  result.lines = std::count(result.bytes.begin(), result.bytes.end(), '\n');
  return result;
}

const TRunOutput& RowsOutput() {
  static const TRunOutput output = CaptureOutput([](TTextWriter& writer) { WriteRows(writer, TableTexts()); });
  return output;
}

const TRunOutput& GridOutput() {
  static const TRunOutput output = CaptureOutput([](TTextWriter& writer) {
    TGrid grid(TableTexts());
    writer.WriteTable(grid.table);
  });
  return output;
}

void SetCounters(benchmark::State& state, const TRunOutput& output) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(output.bytes.size()));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(output.lines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["writes"] = static_cast<double>(output.writes);
}

// (c) The same bytes in the same number of writes, each write followed by a flush.
void WriteBaseline(benchmark::State& state, const TRunOutput& output) {
  const std::size_t chunk = (output.bytes.size() + output.writes - 1) / output.writes;
  std::ofstream file;
  for (auto _ : state) {
    state.PauseTiming();
    file.close();
    file.open(kReportFile, std::ios::out | std::ios::trunc);
    state.ResumeTiming();
    for (std::size_t at = 0; at < output.bytes.size(); at += chunk) {
      file.write(output.bytes.data() + at, static_cast<std::streamsize>(std::min(chunk, output.bytes.size() - at)));
      file.flush();
    }
  }
  SetCounters(state, output);
}

// (a) 100,000 rows with continuation lines, cell by cell.
void BM_Rows(benchmark::State& state) {
  const std::vector<std::string> texts = TableTexts();
  const TRunOutput& output = RowsOutput();
  std::unique_ptr<TTextWriter> writer;
  for (auto _ : state) {
    state.PauseTiming();
    writer = std::make_unique<TTextWriter>();
    OpenReport(*writer);
    state.ResumeTiming();
    WriteRows(*writer, texts);
  }
  SetCounters(state, output);
}

void BM_RowsBaseline(benchmark::State& state) { WriteBaseline(state, RowsOutput()); }

// (a) The same 100,000 rows as one WriteTable grid: one operation, written in large pieces.
void BM_Grid(benchmark::State& state) {
  const std::vector<std::string> texts = TableTexts();
  TGrid grid(texts);
  const TRunOutput& output = GridOutput();
  std::unique_ptr<TTextWriter> writer;
  for (auto _ : state) {
    state.PauseTiming();
    grid.Refill(texts);
    writer = std::make_unique<TTextWriter>();
    OpenReport(*writer);
    state.ResumeTiming();
    writer->WriteTable(grid.table);
  }
  SetCounters(state, output);
}

void BM_GridBaseline(benchmark::State& state) { WriteBaseline(state, GridOutput()); }

// (b) One recorded cell of N line-break elements, its continuation lines written by EndTableRow.
void BM_LineBreakElements(benchmark::State& state) {
  const std::int64_t elements = state.range(0);
  std::string value = "x";
  for (std::int64_t element = 1; element < elements; ++element) value += " \v x";
  std::unique_ptr<TTextWriter> writer;
  for (auto _ : state) {
    state.PauseTiming();
    writer = std::make_unique<TTextWriter>();
    OpenReport(*writer);
    state.ResumeTiming();
    writer->BeginTableRow(true);
    TTextWriterTestAccess::WriteRecordedCell(*writer, value, 20);
    writer->EndTableRow();
  }
  state.SetComplexityN(elements);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * elements);
}

BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineBreakElements)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// Prints the table's time against its baseline's once both have run.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    PrintRatio("rows", "BM_Rows/real_time", "BM_RowsBaseline/real_time");
    PrintRatio("WriteTable", "BM_Grid/real_time", "BM_GridBaseline/real_time");
  }

 private:
  void PrintRatio(const char* what, const std::string& run, const std::string& baseline) const {
    const auto runTime = times.find(run);
    const auto baselineTime = times.find(baseline);
    if (runTime == times.end() || baselineTime == times.end() || baselineTime->second <= 0) return;
    std::cout << what << " / baseline: " << runTime->second / baselineTime->second << "\n";
  }

  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove(kReportFile);
  return 0;
}

// Instance cells of large values, from the namespace to the file: an array of N elements one to
// a line, and N values reached through associations. The time per element stays flat.
#include "platform/nxacore/cim_model.h"

namespace {

// A disk whose Aliases array has N elements, and N partitions linked to it when asked.
NORXNXA20::PCIMNamespace LargeValueNamespace(std::int64_t elements, bool withPartitions, std::string& diskPath) {
  using NORXNXA20::TCIMValue;
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_DiskDrive").Key("DeviceID", TCIMValue::TType::String)
      .Property("Aliases", TCIMValue::TType::String, true);
  builder.DefineClass("CIM_DiskPartition").Key("DeviceID", TCIMValue::TType::String);
  builder.DefineAssociation("CIM_MediaPartition")
      .Reference("GroupComponent", "CIM_DiskDrive")
      .Reference("PartComponent", "CIM_DiskPartition");
  std::vector<TCIMValue> aliases;
  for (std::int64_t element = 0; element < elements; ++element) aliases.emplace_back("alias " + std::to_string(element));
  diskPath = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("sda")},
                                                   {"Aliases", TCIMValue::Array(TCIMValue::TType::String, aliases)}});
  for (std::int64_t element = 0; withPartitions && element < elements; ++element) {
    builder.Associate("CIM_MediaPartition", diskPath,
                      builder.AddInstance("CIM_DiskPartition", {{"DeviceID", TCIMValue("sda" + std::to_string(element))}}));
  }
  return builder.Build();
}

void WriteLargeValueCell(benchmark::State& state, bool throughAssociation) {
  const std::int64_t elements = state.range(0);
  std::string diskPath;
  const NORXNXA20::PCIMNamespace cimNamespace = LargeValueNamespace(elements, throughAssociation, diskPath);
  const NORXNXA20::PCIMInstance disk = cimNamespace->GetInstance(diskPath, {});
  TWriter::TReportProperty column;
  column.propertyName = throughAssociation ? "DeviceID" : "Aliases";
  column.columnWidth = "20";
  column.associationClass = throughAssociation ? "CIM_MediaPartition" : "";
  column.associationTarget = throughAssociation ? "CIM_DiskPartition" : "";
  column.separator = TWriter::TReportProperty::SeparatorLineBreak;
  column.flag = false;
  NORXNXA20::TCIMContext context;
  context["filename"] = NORXNXA20::TCIMValue(kReportBase);
  std::unique_ptr<TTextWriter> writer;
  for (auto _ : state) {
    state.PauseTiming();
    writer = std::make_unique<TTextWriter>();
    writer->BeginReport(cimNamespace, context, "");
    writer->BeginTable("100", 0, 0);
    state.ResumeTiming();
    writer->BeginTableRow(false);
    writer->WriteInstanceCell(disk, column);
    writer->EndTableRow();
  }
  state.SetComplexityN(elements);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * elements);
}

void BM_ArrayValueCell(benchmark::State& state) { WriteLargeValueCell(state, false); }
void BM_AssociationValueCell(benchmark::State& state) { WriteLargeValueCell(state, true); }

BENCHMARK(BM_ArrayValueCell)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssociationValueCell)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
