// The recording writer's log lines and the checker of the order of a log.
#include "tests/driver/recording_writer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

// A line without a space comes back whole, because find then gives npos and substr takes
// everything. "EndTable" and "BeginTable 100" thus both reduce to a bare operation name.
std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// Name and width are printed in every case, the rest when filled: a plain column reads "Size 9%",
// one read through an association "DeviceID 8% 'Partitions' via CIM_MediaPartition to
// CIM_DiskPartition". Tests compare this text literally, so a change of wording or spacing breaks
// them.
std::string DescribeProperty(const TWriter::TReportProperty& property) {
  std::string text = property.propertyName + " " + property.columnWidth + "%";
  if (!property.label.empty()) {
    text += " '" + property.label + "'";
  }
  // The target decides whether the association is shown; an association class without a target
  // leaves no trace in the log.
  if (!property.associationTarget.empty()) {
    text += " via " + property.associationClass + " to " + property.associationTarget;
  }
  if (!property.secondaryAssociationTarget.empty()) {
    text += " or " + property.secondaryAssociationTarget;
  }
  return text;
}

// Appends the section's own line, then its columns, then its nested sections by recursion. Columns
// and nested sections both stand two spaces deeper than their section, so the words "column" and
// "section" tell them apart.
void DescribeSection(const TReportParameters::TReportClass& section, const std::string& indent,
                     std::vector<std::string>& lines) {
  std::string line = indent + "section " + section.text1 + " '" + section.text2 + "' width " + section.text3;
  if (section.flag1) {
    line += " with header";
  }
  for (const TReportParameters::TInstanceSorter::TSortKey& key : section.sorter.keys) {
    line += " by " + key.key;
  }
  if (!section.text4.empty()) {
    line += " linked by " + section.text4;
  }
  lines.push_back(line);
  for (const TWriter::TReportProperty& property : section.properties) {
    lines.push_back(indent + "  column " + DescribeProperty(property));
  }
  for (const TReportParameters::TReportClass& nested : section.nestedClasses) {
    DescribeSection(nested, indent + "  ", lines);
  }
}

}  // namespace

// The hook runs before the line is stored. When it throws, the failing operation is missing from
// the log, which ends with the last operation that succeeded.
void TRecordingWriter::Record(const std::string& line) {
  if (beforeOperation) {
    beforeOperation(FirstWord(line));
  }
  log.push_back(line);
}

// The count check comes first because at throws on a missing key; a context without "filename" is
// logged as "(none)".
void TRecordingWriter::BeginReport(PCIMNamespace reportNamespace, TCIMContext context, const std::string& text) {
  Record("BeginReport " + reportNamespace->GetName(TCIMContext()) + " '" + text + "' filename=" +
         (context.count("filename") != 0 ? context.at("filename").ToString() : std::string("(none)")));
  cimNamespace = reportNamespace;  // the report library's helpers read associations through it
}

// Every line produced here starts with at least two spaces. FindOrderFaults relies on that to tell
// description from operations, so the indent must stay.
std::vector<std::string> TRecordingWriter::DescribeParameters(const TReportParameters& parameters) {
  std::vector<std::string> lines;
  std::string line = "  report";
  if (parameters.flag1) {
    line += " sub-headed";
  }
  if (!parameters.text1.empty()) {
    line += " '" + parameters.text1 + "'";
  }
  line += " width " + parameters.text2;
  if (parameters.flag2) {
    line += " with empty sections";
  }
  lines.push_back(line);
  for (const TReportParameters::TReportClass& section : parameters.classes) {
    DescribeSection(section, "    ", lines);
  }
  return lines;
}

// Only the operation name goes through Record. The description lines are pushed straight to the
// log, so the hook is called once per report and never sees a description line as an operation.
void TRecordingWriter::WriteParameterReport(TReportParameters parameters) {
  Record("WriteParameterReport");
  for (const std::string& line : DescribeParameters(parameters)) {
    log.push_back(line);
  }
}

void TRecordingWriter::WriteSecondParameterReport(TReportParameters parameters) {
  Record("WriteSecondParameterReport");
  for (const std::string& line : DescribeParameters(parameters)) {
    log.push_back(line);
  }
}

// The two numbers are unnamed and not logged, so a test cannot notice a change in them.
void TRecordingWriter::WriteSectionHeading(const std::string& title, std::int32_t, std::int32_t) {
  Record("WriteSectionHeading " + title);
}

void TRecordingWriter::WriteSubsectionHeading(const std::string& text, std::int32_t, std::int32_t) {
  Record("WriteSubsectionHeading " + text);
}

void TRecordingWriter::BeginTable(std::string widthPercent, std::int32_t, std::int32_t) {
  Record("BeginTable " + widthPercent);
}

void TRecordingWriter::BeginNameValueTable(std::string tableWidthPercent, std::string nameColumnPercent,
                                           std::int32_t) {
  Record("BeginNameValueTable " + tableWidthPercent + " " + nameColumnPercent);
}

void TRecordingWriter::WriteTableHeaderCell(PCIMClass cimClass, TReportProperty property) {
  Record("WriteTableHeaderCell " + cimClass->GetClassName(TCIMContext()) + " " + DescribeProperty(property));
}

void TRecordingWriter::WriteFirstLineValueCell(TReportProperty property, std::string value) {
  Record("WriteFirstLineValueCell " + property.propertyName + " = " + value);
}

void TRecordingWriter::WriteInstanceCell(PCIMInstance instance, TReportProperty property) {
  Record("WriteInstanceCell " + instance->GetObjectPath(TCIMContext()) + " " + DescribeProperty(property));
}

void TRecordingWriter::WriteValueCell(std::string value, TReportProperty property) {
  Record("WriteValueCell " + property.propertyName + " = " + value);
}

// The reading is computed as part of Record's argument, hence before the hook is called and before
// anything is logged.
void TRecordingWriter::WriteSensorCell(PCIMInstance instance, TReportProperty property) {
  Record("WriteSensorCell " + instance->GetObjectPath(TCIMContext()) + " " + property.propertyName + " = " +
         GetNumericSensorValue(instance, false));
}

void TRecordingWriter::WriteNameCell(const PCIMPropertyDecl& declaration) {
  Record("WriteNameCell " + GetDisplayName(declaration));
}

void TRecordingWriter::WritePropertyValueCell(PCIMInstance instance, PCIMProperty property) {
  Record("WritePropertyValueCell " + instance->GetObjectPath(TCIMContext()) + " " +
         property->GetName(TCIMContext()));
}

void TRecordingWriter::WriteCollectionValueCell(PCIMInstance instance, PCIMProperty property) {
  Record("WriteCollectionValueCell " + instance->GetObjectPath(TCIMContext()) + " " +
         property->GetName(TCIMContext()));
}

// One operation line carries the table's shape, such as "WriteTable width 100 columns 6 94", and
// the cells follow as indented rows.
void TRecordingWriter::WriteTable(TReportTable& table) {
  std::string columns;
  for (std::int32_t percent : table.columnPercents) {
    columns += " " + std::to_string(percent);
  }
  Record("WriteTable width " + std::to_string(table.widthPercent) + " columns" + columns +
         (table.ruleAfterFirstRow ? " rule" : "") + (table.transposed ? " transposed" : ""));
  for (std::int32_t row = 0; row < table.rowCount; ++row) {
    std::string line = "  row";
    for (std::int32_t column = 0; column < table.columnCount; ++column) {
      // Cells lie row after row in one flat array, and a row may be stored wider than it is shown:
      // with a stride of 4 and two columns, row 1 starts at cell 4.
      line += " | " + table.cells[row * table.cellStride + column].text;
    }
    log.push_back(line);
  }
}

std::string TRecordingWriter::GetArraySeparatorText(TReportProperty::ArrayValueSeparator separator) {
  return separator == TReportProperty::SeparatorComma ? ", " : " ";
}

// Walks the log with a small state machine. After a fault the state still moves on as the
// operation implies, so checking continues, and one mistake can yield a second fault: a row begun
// outside a table is also reported as left open at the end.
std::vector<std::string> FindOrderFaults(const std::vector<std::string>& log) {
  enum class TState { Outside, InTable, InRow };
  std::vector<std::string> faults;
  TState state = TState::Outside;
  bool begun = false;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const std::string& line = log[i];
    if (line.rfind("  ", 0) == 0) {
      continue;  // a described record, part of the line before
    }
    const std::string operation = FirstWord(line);
    const std::string where = "line " + std::to_string(i + 1) + " (" + line + "): ";
    // The first operation is used up here even when it is the wrong one, so it gives one fault and
    // the table checks start with the next.
    if (!begun) {
      if (operation != "BeginReport") {
        faults.push_back(where + "the first operation is not BeginReport");
      }
      begun = true;
      continue;
    }
    if (operation == "BeginReport") {
      faults.push_back(where + "BeginReport again");
    } else if (operation == "BeginTable" || operation == "BeginNameValueTable") {
      if (state != TState::Outside) faults.push_back(where + "table opened inside a table");
      state = TState::InTable;
    } else if (operation == "EndTable") {
      if (state != TState::InTable) faults.push_back(where + "EndTable outside a table or inside a row");
      state = TState::Outside;
    } else if (operation == "WriteTableRule") {
      if (state != TState::InTable) faults.push_back(where + "rule outside a table or inside a row");
    } else if (operation == "BeginTableRow") {
      if (state != TState::InTable) faults.push_back(where + "row outside a table or inside a row");
      state = TState::InRow;
    } else if (operation == "EndTableRow") {
      if (state != TState::InRow) faults.push_back(where + "EndTableRow outside a row");
      // Cells are recognised by "Cell" in the operation's name. Any operation that no branch
      // names, such as a heading or WriteTable, falls to the last branch and must stand outside
      // tables.
      state = TState::InTable;
    } else if (operation.find("Cell") != std::string::npos) {
      if (state != TState::InRow) faults.push_back(where + "cell outside a row");
    } else if (state != TState::Outside) {
      faults.push_back(where + "inside a table");
    }
  }
  // A log made up of indented lines alone ends here too, since those are skipped before begun is
  // set.
  if (!begun) {
    faults.push_back("nothing was written");
  }
  if (state != TState::Outside) {
    faults.push_back("a table is left open at the end");
  }
  return faults;
}
