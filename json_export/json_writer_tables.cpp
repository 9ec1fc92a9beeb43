// The export writer's headings, tables and rows: each row of a table becomes one record.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "host/status.h"
#include "json_export/cell_text.h"
#include "json_export/json_writer.h"
#include "text_rules/control_escape.h"
#include "writer/report_failure.h"

namespace {

// The class whose single instance names the machine a report, or a part of a fleet's, is of.
const char kSystemClass[] = "CIM_ComputerSystem";

// The names of a row's cells: the column table's labels, else for a table without them a
// note ("Note"), a name and its value ("Name", "Value"), or the columns' places ("Column 3").
std::vector<std::string> ColumnNames(const std::vector<std::string>& labels, std::size_t cells) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < cells; ++i) {
    // An empty or absent label falls back to the column's place when the table has other labels:
    // labels "Slot" and "" over three cells give "Slot", "Column 2" and "Column 3".
    if (i < labels.size() && !labels[i].empty()) {
      names.push_back(labels[i]);
    } else if (labels.empty() && cells == 1) {
      names.push_back("Note");
    } else if (labels.empty() && cells == 2) {
      names.push_back(i == 0 ? "Name" : "Value");
    } else {
      names.push_back("Column " + std::to_string(i + 1));
    }
  }
  return names;
}

}  // namespace

std::string TJsonWriter::CurrentMachine() const {
  if (!cimNamespace) return std::string();
  const std::vector<PCIMInstance> systems = cimNamespace->GetInstances(kSystemClass, TCIMContext());
  // No system, or several as in a merged fleet, names no single machine, so the records carry an
  // empty one.
  if (systems.size() != 1) return std::string();
  const NORXNXA20::TCIMValue name = systems.front()->GetPropertyValue("Name", TCIMContext());
  // As the fleet table's machine column shows it, so that the two join.
  return name.IsNull() ? std::string() : NControlEscape::EscapeControls(name.ToString());
}

void TJsonWriter::WriteSectionHeading(const std::string& title, std::int32_t, std::int32_t) {
  section = NCellText::OneLine(title);
  subsection.clear();
  // Read again at each section, so that the records carry the machine the namespace names when
  // their section begins.
  machine = CurrentMachine();
  tableNumber = 0;
  tableKind = TTableKind::None;
}

void TJsonWriter::WriteSubsectionHeading(const std::string& text, std::int32_t, std::int32_t) {
  // The table number runs on, so tables under different subsections of one section keep different
  // numbers.
  subsection = NCellText::OneLine(text);
}

void TJsonWriter::OpenTable(TTableKind kind) {
  ++tableNumber;
  tableKind = kind;
  headerEnded = false;
  // Labels left from the table before would otherwise name this table's cells in ColumnNames.
  labels.clear();
}

void TJsonWriter::BeginTable(std::string, std::int32_t, std::int32_t) { OpenTable(TTableKind::Columns); }

void TJsonWriter::BeginNameValueTable(std::string, std::string, std::int32_t) { OpenTable(TTableKind::NameValue); }

void TJsonWriter::WriteTableRule() {
  // In a name/value table a rule has no effect, as its rows are records from the first.
  if (tableKind == TTableKind::Columns) headerEnded = true;
}

void TJsonWriter::EndTable() { tableKind = TTableKind::None; }

void TJsonWriter::BeginTableRow(const bool&) {
  row.clear();
  headerRow = false;
  rowClass.clear();
  rowProperty.clear();
}

void TJsonWriter::EndTableRow() {
  // All three must hold: a row with header cells that comes after the rule is written as a record
  // like any other.
  if (headerRow && tableKind == TTableKind::Columns && !headerEnded) {
    // A label over several header rows: each row holds a line of it.
    labels.resize(std::max(labels.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (row[i].shown.empty()) continue;
      // Header rows "Size", "" and "(GB)", "Name" give the labels "Size (GB)" and "Name"; the
      // space goes in only between two parts.
      labels[i] += (labels[i].empty() ? "" : " ") + row[i].shown;
    }
  } else {
    // Taken in a statement of its own, because the size must be read before the row is moved from.
    const std::vector<std::string> names = ColumnNames(labels, row.size());
    WriteRecords({Record(std::move(row), names)});
  }
  // After the move the row's content is unspecified, so it is emptied explicitly.
  row.clear();
}

TJsonRecord TJsonWriter::Record(std::vector<TJsonRecord::TColumn> cells, const std::vector<std::string>& names) const {
  TJsonRecord record;
  record.section = section;
  record.subsection = subsection;
  record.machine = machine;
  record.table = tableNumber;
  record.className = rowClass;
  record.property = rowProperty;
  // Needs at least as many names as cells; both callers get theirs from ColumnNames for the same
  // count.
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i].name = names[i];
  record.columns = std::move(cells);
  return record;
}

void TJsonWriter::WriteRecords(const std::vector<TJsonRecord>& records) {
  std::string lines;
  for (const TJsonRecord& record : records) lines += record.Line();
  // A table with nothing but a header row yields no records, and then nothing is written.
  if (lines.empty() || output.Write(lines.data(), lines.size()) == 0) return;
  // Must come before the throw, which leaves the function.
  output.KeepPartial();
  ThrowFileFailure(kWriteFailedMessage, NORXNXA20::NStatus::FileWriteFailed, output);
}

void TJsonWriter::WriteTable(TReportTable& table) {
  // A negative count is taken as zero, giving an empty table.
  const std::int32_t storedRows = std::max(table.rowCount, 0);
  const std::int32_t storedColumns = std::max(table.columnCount, 0);
  const std::int32_t printedRows = table.transposed ? storedColumns : storedRows;
  const std::int32_t printedColumns = table.transposed ? storedRows : storedColumns;
  // The stride separates stored rows, so it is compared with the stored column count whether or
  // not the table is transposed. An empty grid skips the check and may have null cells.
  if (printedRows > 0 && printedColumns > 0 && (table.cells == nullptr || table.columnCount > table.cellStride)) {
    ThrowReportFailure("JSON: table grid of " + std::to_string(table.columnCount) + " columns has a stride of " +
                           std::to_string(table.cellStride) + " cells",
                       NORXNXA20::NStatus::InvalidArgument);
  }
  OpenTable(TTableKind::Columns);
  // No BeginTableRow runs for a grid, so the class and property of the last row written would
  // otherwise pass into these records.
  rowClass.clear();
  rowProperty.clear();
  const std::size_t stride = static_cast<std::size_t>(table.cellStride);
  const auto cellText = [&](std::int32_t printedRow, std::int32_t column) -> const std::string& {
    const std::size_t r = static_cast<std::size_t>(printedRow);
    const std::size_t c = static_cast<std::size_t>(column);
    // With a stride of 4, printed row 1 and column 2 read cell 1 * 4 + 2 = 6; transposed, they
    // read stored row 2 and column 1, cell 2 * 4 + 1 = 9.
    return table.cells[table.transposed ? c * stride + r : r * stride + c].text;
  };
  std::vector<TJsonRecord> records;
  for (std::int32_t printedRow = 0; printedRow < printedRows; ++printedRow) {
    // For a transposed table this first printed row is the first stored column.
    if (printedRow == 0 && table.ruleAfterFirstRow) {
      for (std::int32_t column = 0; column < printedColumns; ++column) {
        labels.push_back(NCellText::OneLine(cellText(0, column)));
      }
      continue;
    }
    std::vector<TJsonRecord::TColumn> cells;
    for (std::int32_t column = 0; column < printedColumns; ++column) {
      cells.push_back({std::string(), NCellText::Shown(cellText(printedRow, column)), std::nullopt});
    }
    records.push_back(Record(std::move(cells), ColumnNames(labels, static_cast<std::size_t>(printedColumns))));
  }
  // Written after the loop, so the whole table goes to the file in one write.
  WriteRecords(records);
  EndTable();
}
