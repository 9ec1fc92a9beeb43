// Speed of the text layout: a table of 100,000 rows of three wrapping instance cells, against a
// plain floor that makes the same calls, reads the same values and lays the same bytes out by
// plain code, one write per row; the rows and the same cells as one WriteTable grid against the
// same bytes written once per operation that completes lines (the floor of the write rule) and
// through one buffered stream, and against a table library laying out the same cells at the same
// widths when it is installed; the peak heap of 10,000 and of 100,000 rows, which stays flat;
// cells of very many line-break elements and large values, whose time per element stays flat.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if CIMREPORT_HAVE_SMARTCOLS
#include <libsmartcols/libsmartcols.h>
#endif

#include "platform/nxacore/cim_model.h"
#include "support/counted_heap.h"
#include "support/text_writer_access.h"
#include "writer/text_writer.h"

namespace {

// On a memory file system when there is one, so that the disk does not set the pace.
const std::string kReportBase =
    (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path())
        .append("text_layout_bench")
        .string();
const std::string kReportFile = kReportBase + ".txt";
constexpr std::int32_t kTableRows = 100000;

// The report file's context; a page width other than 0 is passed as the entry "width".
NORXNXA20::TCIMContext ReportContext(std::int64_t pageWidth = 0) {
  NORXNXA20::TCIMContext context;
  context["filename"] = NORXNXA20::TCIMValue(kReportBase);
  if (pageWidth != 0) context["width"] = NORXNXA20::TCIMValue::Signed(pageWidth);
  return context;
}

// The cells of row: a name, two to four short elements and two to four long ones, one to a line.
struct TRowTexts {
  std::string name;
  std::vector<std::string> elements;
  std::vector<std::string> longElements;
};

TRowTexts RowTexts(std::int32_t row) {
  TRowTexts texts;
  texts.name = "Device " + std::to_string(row);
  texts.elements.push_back("element 0");
  texts.longElements.push_back(std::string(70, static_cast<char>('a' + row % 26)));
  for (std::int32_t element = 1; element <= row % 3 + 1; ++element) {
    texts.elements.push_back("element " + std::to_string(element));
    texts.longElements.push_back(std::string(static_cast<std::size_t>(60 + 10 * element), 'x'));
  }
  return texts;
}

std::string Joined(const std::vector<std::string>& elements, const char* separator) {
  std::string text;
  for (const std::string& element : elements) text += (text.empty() ? "" : separator) + element;
  return text;
}

// rows instances of CIM_Device with the three cells of RowTexts.
struct TTableNamespace {
  explicit TTableNamespace(std::int32_t rows) {
    using NORXNXA20::TCIMValue;
    NORXNXA20::TNamespaceBuilder builder;
    builder.DefineClass("CIM_Device")
        .Key("DeviceID", TCIMValue::TType::String)
        .Property("Elements", TCIMValue::TType::String, true)
        .Property("LongElements", TCIMValue::TType::String, true);
    std::vector<std::string> paths;
    for (std::int32_t row = 0; row < rows; ++row) {
      const TRowTexts texts = RowTexts(row);
      std::vector<TCIMValue> elements(texts.elements.begin(), texts.elements.end());
      std::vector<TCIMValue> longElements(texts.longElements.begin(), texts.longElements.end());
      paths.push_back(builder.AddInstance("CIM_Device", {{"DeviceID", TCIMValue(texts.name)},
                                                         {"Elements", TCIMValue::Array(TCIMValue::TType::String, elements)},
                                                         {"LongElements", TCIMValue::Array(TCIMValue::TType::String, longElements)}}));
    }
    cimNamespace = builder.Build();
    for (const std::string& path : paths) instances.push_back(cimNamespace->GetInstance(path, {}));
    const char* names[] = {"DeviceID", "Elements", "LongElements"};
    const char* percents[] = {"20", "30", "50"};  // 38, 58 and 98 characters
    for (int column = 0; column < 3; ++column) {
      TWriter::TReportProperty property;
      property.propertyName = names[column];
      property.columnWidth = percents[column];
      property.separator = TWriter::TReportProperty::SeparatorLineBreak;
      property.flag = false;
      columns.push_back(property);
    }
  }
  NORXNXA20::PCIMNamespace cimNamespace;
  std::vector<NORXNXA20::PCIMInstance> instances;
  std::vector<TWriter::TReportProperty> columns;
};

const TTableNamespace& TableNamespace() {
  static const TTableNamespace table(kTableRows);
  return table;
}

constexpr std::int32_t kColumnWidths[] = {38, 58, 98};

// The table as the report driver writes it: a row of three instance cells at a time, each of
// them an operation of its own. Calls afterRow with the bytes written after each row.
template <typename TAfterRow>
void WriteRows(TTextWriter& writer, const TTableNamespace& table, TAfterRow afterRow, std::size_t rows = kTableRows) {
  writer.BeginTable("100", 0, 0);
  for (std::size_t row = 0; row < rows && row < table.instances.size(); ++row) {
    const NORXNXA20::PCIMInstance& instance = table.instances[row];
    writer.BeginTableRow(true);
    for (const TWriter::TReportProperty& column : table.columns) writer.WriteInstanceCell(instance, column);
    writer.EndTableRow();
    afterRow();
  }
  writer.EndTable();
}

struct TGrid {
  std::vector<TReportTable::TCell> cells;
  TReportTable table;

  TGrid() {
    cells.resize(3 * kTableRows);
    table.columnPercents = {20, 30, 50};
    table.cellStride = 3;
    table.columnCount = 3;
    table.rowCount = kTableRows;
    Refill();
  }
  void Refill() {
    for (std::int32_t row = 0; row < kTableRows; ++row) {
      const TRowTexts texts = RowTexts(row);
      cells[3 * row].text = texts.name;
      cells[3 * row + 1].text = Joined(texts.elements, " \v ");
      cells[3 * row + 2].text = Joined(texts.longElements, " \v ");
    }
    table.cells = cells.data();
  }
};

// What one run writes, in the pieces that the writer handed over, so that the baselines write
// the same bytes.
struct TRunOutput {
  std::string bytes;
  std::vector<std::size_t> pieceEnds;
  std::int64_t lines = 0;
};

template <typename TWrite>
TRunOutput CaptureOutput(TWrite write, std::int64_t pageWidth = 0) {
  TRunOutput result;
  {
    TTextWriter writer;
    writer.BeginReport(NORXNXA20::PCIMNamespace(), ReportContext(pageWidth), "");
    write(writer, [&] { result.pieceEnds.push_back(TTextWriterTestAccess::BytesWritten(writer)); });
  }
  std::ifstream in(kReportFile, std::ios::binary);
  result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  result.pieceEnds.push_back(result.bytes.size());
  result.lines = std::count(result.bytes.begin(), result.bytes.end(), '\n');
  return result;
}

const TRunOutput& RowsOutput() {
  static const TRunOutput output =
      CaptureOutput([](TTextWriter& writer, auto afterRow) { WriteRows(writer, TableNamespace(), afterRow); });
  return output;
}

// The rows on a page of the width, each width captured once.
const TRunOutput& RowsOutputOnPage(std::int64_t pageWidth) {
  static std::map<std::int64_t, TRunOutput> outputs;
  auto found = outputs.find(pageWidth);
  if (found == outputs.end()) {
    found = outputs.emplace(pageWidth, CaptureOutput([](TTextWriter& writer, auto afterRow) {
                              WriteRows(writer, TableNamespace(), afterRow);
                            }, pageWidth)).first;
  }
  return found->second;
}

const TRunOutput& GridOutput() {
  static const TRunOutput output = CaptureOutput([](TTextWriter& writer, auto) {
    TGrid grid;
    writer.WriteTable(grid.table);
  });
  return output;
}

void SetCounters(benchmark::State& state, const TRunOutput& output) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(output.bytes.size()));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(output.lines), benchmark::Counter::kIsIterationInvariantRate);
}

// Opens a fresh report file for a baseline, outside the timing, as the writer's runs do.
int OpenBaselineFile(benchmark::State& state) {
  state.PauseTiming();
  const int file = open(kReportFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  state.ResumeTiming();
  return file;
}

// The floor of the write rule: the same bytes, one write of the system per piece that the writer
// handed over (a block of whole lines).
void WriteFloor(benchmark::State& state, const TRunOutput& output) {
  for (auto _ : state) {
    const int file = OpenBaselineFile(state);
    std::size_t begin = 0;
    for (const std::size_t end : output.pieceEnds) {
      if (end > begin && write(file, output.bytes.data() + begin, end - begin) < 0) state.SkipWithError("write failed");
      begin = end;
    }
    close(file);
  }
  SetCounters(state, output);
}

// The same bytes through one buffered stream, a line at a time.
void WriteBuffered(benchmark::State& state, const TRunOutput& output) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream file(kReportFile, std::ios::out | std::ios::trunc | std::ios::binary);
    state.ResumeTiming();
    std::size_t begin = 0;
    while (begin < output.bytes.size()) {
      const std::size_t end = output.bytes.find('\n', begin) + 1;
      file.write(output.bytes.data() + begin, static_cast<std::streamsize>(end - begin));
      begin = end;
    }
    file.close();
  }
  SetCounters(state, output);
}

// A writer on the report file, made and ended outside the timing.
class TTimedWriter {
 public:
  explicit TTimedWriter(benchmark::State& benchmarkState) : state(benchmarkState) {}
  TTextWriter& Fresh(const NORXNXA20::PCIMNamespace& cimNamespace, std::int64_t pageWidth = 0) {
    state.PauseTiming();
    writer.reset();
    writer = std::make_unique<TTextWriter>();
    writer->BeginReport(cimNamespace, ReportContext(pageWidth), "");
    state.ResumeTiming();
    return *writer;
  }

 private:
  benchmark::State& state;
  std::unique_ptr<TTextWriter> writer;
};

// 100,000 rows of three wrapping instance cells, cell by cell from the namespace.
void BM_Rows(benchmark::State& state) {
  const TTableNamespace& table = TableNamespace();
  const TRunOutput& output = RowsOutput();
  TTimedWriter timed(state);
  std::size_t buffer = 0;
  for (auto _ : state) {
    TTextWriter& writer = timed.Fresh(table.cimNamespace);
    WriteRows(writer, table, [] {});
    buffer = std::max(buffer, TTextWriterTestAccess::BufferCapacity(writer));
  }
  SetCounters(state, output);
  state.counters["buffer_bytes"] = static_cast<double>(buffer);
}
void BM_RowsFloor(benchmark::State& state) { WriteFloor(state, RowsOutput()); }

// The same rows on a page of 80 and of 200 columns: the same work per byte written.
void BM_RowsOnPage(benchmark::State& state) {
  const TTableNamespace& table = TableNamespace();
  const TRunOutput& output = RowsOutputOnPage(state.range(0));
  TTimedWriter timed(state);
  for (auto _ : state) {
    TTextWriter& writer = timed.Fresh(table.cimNamespace, state.range(0));
    WriteRows(writer, table, [] {});
  }
  SetCounters(state, output);
}

// The most heap that writing the first N rows holds beyond what the writer held at its start:
// the same for 10,000 rows as for 100,000, since a row's memory is given back when it ends; and
// the blocks allocated per row.
void BM_RowsPeakMemory(benchmark::State& state) {
  const TTableNamespace& table = TableNamespace();
  const std::size_t rows = static_cast<std::size_t>(state.range(0));
  TTimedWriter timed(state);
  std::int64_t peak = 0;
  std::int64_t allocations = 0;
  for (auto _ : state) {
    TTextWriter& writer = timed.Fresh(table.cimNamespace);
    NCountedHeap::Start();
    WriteRows(writer, table, [] {}, rows);
    peak = std::max(peak, NCountedHeap::Stop());
    allocations = NCountedHeap::Allocations();
  }
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  // Of the writer, the report library and the host core together, for everything a row reads.
  state.counters["allocations_per_row"] = static_cast<double>(allocations) / static_cast<double>(rows);
}
BENCHMARK(BM_RowsPeakMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows with their cell texts given, through the writer's own row protocol: the layout
// without the report library's reading of the values.
void BM_RowsLayoutOnly(benchmark::State& state) {
  std::vector<std::string> texts;
  for (std::int32_t row = 0; row < kTableRows; ++row) {
    const TRowTexts rowTexts = RowTexts(row);
    texts.push_back(rowTexts.name);
    texts.push_back(Joined(rowTexts.elements, " \v "));
    texts.push_back(Joined(rowTexts.longElements, " \v "));
  }
  TTimedWriter timed(state);
  for (auto _ : state) {
    TTextWriter& writer = timed.Fresh(NORXNXA20::PCIMNamespace());
    writer.BeginTable("100", 0, 0);
    for (std::size_t row = 0; row < texts.size(); row += 3) {
      writer.BeginTableRow(true);
      for (std::size_t column = 0; column < 3; ++column) {
        TTextWriterTestAccess::WriteRecordedCell(writer, texts[row + column], kColumnWidths[column]);
      }
      writer.EndTableRow();
    }
    writer.EndTable();
  }
  SetCounters(state, RowsOutput());
}
void BM_RowsBuffered(benchmark::State& state) { WriteBuffered(state, RowsOutput()); }
// What a row costs before any layout, in three steps, so that the writer's own share of BM_Rows
// can be told from what reading a row costs at all: the driver's calls with their by-value
// arguments alone; with each cell's value fetched from its instance in the host core; and with
// each cell's text and class name read through the report library, as the text writer reads
// them. None of them lays out or writes anything, so a writer that reads its values this way
// comes no nearer the write-rule floor than the floor plus the last of them.
class TCallingOnlyWriter : public TTextWriter {
 public:
  void BeginTableRow(const bool&) override {}
  void EndTableRow() override {}
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override {
    benchmark::DoNotOptimize(instance.get());
    benchmark::DoNotOptimize(property.propertyName.data());
  }
};

class TFetchingOnlyWriter : public TCallingOnlyWriter {
 public:
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override {
    const NORXNXA20::TCIMValue value = instance->GetPropertyValue(property.GetProperty(), TCIMContext());
    benchmark::DoNotOptimize(&value);
  }
};

class TReadingOnlyWriter : public TCallingOnlyWriter {
 public:
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override {
    const std::string value =
        GetPropertyValue(instance, property.GetProperty(), GetArraySeparatorText(property.GetArrayValueSeparator()));
    const std::string className = instance->GetClass(TCIMContext())->GetClassName(TCIMContext());
    benchmark::DoNotOptimize(value.data());
    benchmark::DoNotOptimize(className.data());
  }
};

// The floor of a whole run: every call of BM_Rows's run that lies outside the writer's layout
// (the driver's calls with their by-value arguments, the percent converted, the separator asked
// through the writer interface, the value read through the report library, the class named per
// cell), the cells then laid out by plain code for these texts (pieces at the library's line
// breaks, filled with spaces) into one buffer, and one write of the system per block of whole
// lines, as the write rule asks. Its bytes are checked against the writer's before it is timed.
class TPlainRowsWriter : public TCallingOnlyWriter {
 public:
  explicit TPlainRowsWriter(int reportFile) : file(reportFile) {}

  void BeginTable(std::string widthPercent, std::int32_t, std::int32_t) override {
    tableWidth = 2 * TReportParameters::ConvertPercent(std::move(widthPercent));
    WriteFrame();
  }
  void EndTable() override {
    WriteFrame();
    WriteLine("\n");
  }
  void BeginTableRow(const bool&) override {
    line.assign("| ");
    columns = 0;
  }
  void WriteInstanceCell(PCIMInstance instance, TReportProperty property) override {
    const std::int32_t width =
        static_cast<std::int32_t>(tableWidth / 100.0 * TReportParameters::ConvertPercent(property.GetColumnWidth()) - 2.0);
    std::string value =
        GetPropertyValue(instance, property.GetProperty(), GetArraySeparatorText(property.GetArrayValueSeparator()));
    const std::string className = instance->GetClass(TCIMContext())->GetClassName(TCIMContext());
    benchmark::DoNotOptimize(className.data());
    TColumn& column = cells[columns++];
    column.text = std::move(value);
    column.width = width;
    column.position = 0;
    const std::size_t lineBreak = column.text.find('\v');
    // Without a break the text is cut at the width less 3; these texts are ASCII.
    const std::size_t end =
        lineBreak != std::string::npos ? lineBreak : std::min(column.text.size(), static_cast<std::size_t>(width - 3));
    AppendFilled(column, end);
    column.continuing = column.position < column.text.size();
  }
  void EndTableRow() override {
    line += '\n';
    bool more = std::any_of(cells, cells + columns, [](const TColumn& column) { return column.continuing; });
    while (more) {
      more = false;
      line += "| ";
      for (std::size_t i = 0; i < columns; ++i) {
        TColumn& column = cells[i];
        if (!column.continuing) {
          line += ' ';
          line.append(static_cast<std::size_t>(column.width) - 1, ' ');
          line += " |";
          continue;
        }
        const std::size_t lineBreak = column.text.find('\v', column.position);
        column.continuing = lineBreak != std::string::npos;
        AppendFilled(column, column.continuing ? lineBreak : column.text.size());
        more = more || column.continuing;
      }
      line += '\n';
    }
    WriteLine(line);
  }

 private:
  struct TColumn {
    std::string text;
    std::int32_t width = 0;
    std::size_t position = 0;
    bool continuing = false;
  };

  // The text from the column's position to end, filled to its width and ended; the position moves
  // past a line break and the space after it.
  void AppendFilled(TColumn& column, std::size_t end) {
    line.append(column.text, column.position, end - column.position);
    const std::size_t shown = end - column.position;
    if (shown < static_cast<std::size_t>(column.width)) line.append(static_cast<std::size_t>(column.width) - shown, ' ');
    line += " |";
    column.position = end < column.text.size() && column.text[end] == '\v' ? end + 2 : end;
  }
  void WriteFrame() {
    std::string frame = "+";
    frame.append(static_cast<std::size_t>(tableWidth), '-');
    frame += "+\n";
    WriteLine(frame);
  }
  void WriteLine(const std::string& text) {
    pending += text;
    if (pending.size() >= kBlock) Flush();
  }

 public:
  void Flush() {
    if (write(file, pending.data(), pending.size()) != static_cast<ssize_t>(pending.size())) failed = true;
    pending.clear();
  }

  bool failed = false;

 private:
  // The writer's block of whole lines, handed over as it fills.
  static constexpr std::size_t kBlock = 64 * 1024;
  int file;
  std::string pending;
  std::string line;
  TColumn cells[8];
  std::size_t columns = 0;
};

// Drives a plain writer through the table as the report driver drives the text writer.
bool WritePlainRows(int file, const TTableNamespace& table) {
  TPlainRowsWriter writer(file);
  TTextWriter& driven = writer;
  driven.BeginTable("100", 0, 0);
  for (const NORXNXA20::PCIMInstance& instance : table.instances) {
    driven.BeginTableRow(true);
    for (const TWriter::TReportProperty& column : table.columns) driven.WriteInstanceCell(instance, column);
    driven.EndTableRow();
  }
  driven.EndTable();
  writer.Flush();
  return !writer.failed;
}

void BM_RowsPlainFloor(benchmark::State& state) {
  const TTableNamespace& table = TableNamespace();
  const TRunOutput& output = RowsOutput();
  {
    const int file = open(kReportFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written = WritePlainRows(file, table);
    close(file);
    std::ifstream in(kReportFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!written || bytes != output.bytes) {
      state.SkipWithError("the plain floor's bytes are not the writer's");
      return;
    }
  }
  for (auto _ : state) {
    const int file = OpenBaselineFile(state);
    if (!WritePlainRows(file, table)) state.SkipWithError("write failed");
    close(file);
  }
  SetCounters(state, output);
}

template <typename TYardstickWriter>
void BM_RowsBeforeLayout(benchmark::State& state) {
  const TTableNamespace& table = TableNamespace();
  for (auto _ : state) {
    state.PauseTiming();
    TYardstickWriter writer;
    TTextWriter& driven = writer;
    state.ResumeTiming();
    for (const NORXNXA20::PCIMInstance& instance : table.instances) {
      driven.BeginTableRow(true);
      for (const TWriter::TReportProperty& column : table.columns) driven.WriteInstanceCell(instance, column);
      driven.EndTableRow();
    }
  }
}

// The same cells as one WriteTable grid: one operation, handed over in large pieces.
void BM_Grid(benchmark::State& state) {
  TGrid grid;
  const TRunOutput& output = GridOutput();
  TTimedWriter timed(state);
  for (auto _ : state) {
    state.PauseTiming();
    grid.Refill();
    state.ResumeTiming();
    timed.Fresh(NORXNXA20::PCIMNamespace()).WriteTable(grid.table);
  }
  SetCounters(state, output);
}
void BM_GridBuffered(benchmark::State& state) { WriteBuffered(state, GridOutput()); }

#if CIMREPORT_HAVE_SMARTCOLS
// The table library laying out the same cells at the same widths, a cell's elements on lines of
// their own, into a file.
void BM_RowsTableLibrary(benchmark::State& state) {
  std::vector<TRowTexts> rows;
  for (std::int32_t row = 0; row < kTableRows; ++row) rows.push_back(RowTexts(row));
  for (auto _ : state) {
    state.PauseTiming();
    FILE* file = std::fopen(kReportFile.c_str(), "w");
    state.ResumeTiming();
    libscols_table* table = scols_new_table();
    scols_table_set_stream(table, file);
    scols_table_enable_noheadings(table, 1);
    scols_table_set_column_separator(table, " | ");
    scols_table_set_termforce(table, SCOLS_TERMFORCE_ALWAYS);
    scols_table_set_termwidth(table, 202);
    for (const std::int32_t width : kColumnWidths) {
      libscols_column* column = scols_table_new_column(table, "", width, SCOLS_FL_WRAP | SCOLS_FL_STRICTWIDTH);
      scols_column_set_wrapfunc(column, scols_wrapnl_chunksize, scols_wrapnl_nextchunk, nullptr);
    }
    for (const TRowTexts& row : rows) {
      libscols_line* line = scols_table_new_line(table, nullptr);
      scols_line_set_data(line, 0, row.name.c_str());
      scols_line_set_data(line, 1, Joined(row.elements, "\n").c_str());
      scols_line_set_data(line, 2, Joined(row.longElements, "\n").c_str());
    }
    scols_print_table(table);
    scols_unref_table(table);
    std::fclose(file);
  }
  SetCounters(state, RowsOutput());
}
BENCHMARK(BM_RowsTableLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsOnPage)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsLayoutOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_RowsBeforeLayout, TCallingOnlyWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_RowsBeforeLayout, TFetchingOnlyWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_RowsBeforeLayout, TReadingOnlyWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsPlainFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowsBuffered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridBuffered)->Unit(benchmark::kMillisecond)->UseRealTime();

// One recorded cell of N line-break elements, its continuation lines written by EndTableRow.
void BM_LineBreakElements(benchmark::State& state) {
  const std::int64_t elements = state.range(0);
  std::string value = "x";
  for (std::int64_t element = 1; element < elements; ++element) value += " \v x";
  TTimedWriter timed(state);
  for (auto _ : state) {
    TTextWriter& writer = timed.Fresh(NORXNXA20::PCIMNamespace());
    writer.BeginTableRow(true);
    TTextWriterTestAccess::WriteRecordedCell(writer, value, 20);
    writer.EndTableRow();
  }
  state.SetComplexityN(elements);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * elements);
}
BENCHMARK(BM_LineBreakElements)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// Prints each table's time against its baselines once they have all run.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times[run.benchmark_name()] = run.GetAdjustedRealTime();
      const auto rate = run.counters.find("bytes_per_second");
      if (rate != run.counters.end()) byteRates[run.benchmark_name()] = rate->second.value;
      const auto peak = run.counters.find("peak_heap_bytes");
      if (peak != run.counters.end()) peaks[run.benchmark_name()] = peak->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    PrintRatio("rows / plain floor (same calls, plain layout)", "BM_Rows/real_time", "BM_RowsPlainFloor/real_time");
    PrintRatio("plain floor / write-rule floor", "BM_RowsPlainFloor/real_time", "BM_RowsFloor/real_time");
    PrintRatio("rows / write-rule floor", "BM_Rows/real_time", "BM_RowsFloor/real_time");
    PrintRatio("rows / buffered stream", "BM_Rows/real_time", "BM_RowsBuffered/real_time");
    PrintRatio("rows, layout only / write-rule floor", "BM_RowsLayoutOnly/real_time", "BM_RowsFloor/real_time");
    PrintRatio("rows, layout only / buffered stream", "BM_RowsLayoutOnly/real_time", "BM_RowsBuffered/real_time");
    PrintRatio("rows, driver's calls only / write-rule floor", "BM_RowsBeforeLayout<TCallingOnlyWriter>/real_time",
               "BM_RowsFloor/real_time");
    PrintRatio("rows, values fetched only / write-rule floor", "BM_RowsBeforeLayout<TFetchingOnlyWriter>/real_time",
               "BM_RowsFloor/real_time");
    PrintRatio("rows, cell texts read only / write-rule floor", "BM_RowsBeforeLayout<TReadingOnlyWriter>/real_time",
               "BM_RowsFloor/real_time");
    PrintRatio("write-rule floor / buffered stream", "BM_RowsFloor/real_time", "BM_RowsBuffered/real_time");
    PrintRatio("table library / rows", "BM_RowsTableLibrary/real_time", "BM_Rows/real_time");
    PrintRatio("WriteTable / buffered stream", "BM_Grid/real_time", "BM_GridBuffered/real_time");
    const auto narrow = byteRates.find("BM_RowsOnPage/80/real_time");
    const auto full = byteRates.find("BM_RowsOnPage/200/real_time");
    if (narrow != byteRates.end() && full != byteRates.end() && narrow->second > 0) {
      std::cout << "rows, time per byte on a page of 80 / of 200: " << full->second / narrow->second << "\n";
    }
    // The same cells and lines on both pages, the page of 80 with fewer fill bytes per line.
    PrintRatio("rows, time per line on a page of 80 / of 200", "BM_RowsOnPage/80/real_time",
               "BM_RowsOnPage/200/real_time");
    const auto peak10k = peaks.find("BM_RowsPeakMemory/10000/real_time");
    const auto peak100k = peaks.find("BM_RowsPeakMemory/100000/real_time");
    if (peak10k != peaks.end() && peak100k != peaks.end() && peak10k->second > 0) {
      std::cout << "peak heap, 100,000 rows / 10,000 rows: " << peak100k->second / peak10k->second << " ("
                << peak100k->second << " / " << peak10k->second << " bytes)\n";
    }
  }

 private:
  void PrintRatio(const char* what, const std::string& run, const std::string& baseline) const {
    const auto runTime = times.find(run);
    const auto baselineTime = times.find(baseline);
    if (runTime == times.end() || baselineTime == times.end() || baselineTime->second <= 0) return;
    std::cout << what << ": " << runTime->second / baselineTime->second << "\n";
  }

  std::map<std::string, double> times;
  std::map<std::string, double> peaks;
  std::map<std::string, double> byteRates;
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
  TTimedWriter timed(state);
  for (auto _ : state) {
    TTextWriter& writer = timed.Fresh(cimNamespace);
    writer.BeginTableRow(false);
    writer.WriteInstanceCell(disk, column);
    writer.EndTableRow();
  }
  state.SetComplexityN(elements);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * elements);
}

void BM_ArrayValueCell(benchmark::State& state) { WriteLargeValueCell(state, false); }
void BM_AssociationValueCell(benchmark::State& state) { WriteLargeValueCell(state, true); }

BENCHMARK(BM_ArrayValueCell)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssociationValueCell)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
