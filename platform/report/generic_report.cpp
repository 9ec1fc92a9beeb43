// The generic table report: one column table per class section, written through the writer's
// own operations. What each record field carries is in docs/report-records.md.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "platform/report/column_sizing.h"
#include "text_rules/control_escape.h"
#include "platform/report/expected_cell.h"
#include "platform/report/header_rows.h"
#include "platform/report/page_width_scope.h"
#include "platform/report/property_text.h"
#include "platform/report/value_text.h"
#include "platform/report/word_break.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

namespace {

using NORXNXA20::PCIMClass;
using NORXNXA20::PCIMInstance;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
typedef TReportParameters::TReportClass TReportClass;
typedef TReportParameters::TInstanceSorter::TSortKey TSortKey;

// A table as wide as the line when neither the section nor the report gives a width.
const char* const FullWidthPercent = "100";
// The one cell of a row that stands for an empty section spans the whole table.
const char* const WholeTablePercent = "100";

// One sort key's value of one instance: its text, and the number it denotes if it is one.
struct TKeyValue {
  std::string text;
  bool isNumber = false;
  double number = 0.0;
};

TKeyValue MakeKeyValue(std::string text) {
  TKeyValue value;
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first != std::string::npos) {
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const std::from_chars_result parsed = std::from_chars(begin, end, value.number);
    value.isNumber = parsed.ec == std::errc() && parsed.ptr == end && !std::isnan(value.number);
  }
  value.text = std::move(text);
  return value;
}

// Negative, zero or positive as a sorts before, with or after b under one key, ascending.
int CompareKeyValues(const TKeyValue& a, const TKeyValue& b, bool numeric) {
  if (numeric) {
    if (a.isNumber != b.isNumber) {
      return a.isNumber ? -1 : 1;
    }
    if (a.isNumber) {
      return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    }
  }
  return a.text.compare(b.text);
}

// The writing of one report: the writer it drives, the report-wide settings, and the sections.
class TGenericReportRun {
 public:
  TGenericReportRun(TWriter& reportWriter, NORXNXA20::PCIMNamespace reportNamespace, const TReportParameters& parameters)
      : writer(reportWriter),
        cimNamespace(std::move(reportNamespace)),
        writeSubheadings(parameters.flag1),
        writeEmptySections(parameters.flag2),
        defaultWidth(parameters.text2.empty() ? std::string(FullWidthPercent) : parameters.text2) {}

  // Writes the section and, after its table, its nested sections. parents are the rows of the
  // enclosing section, null for a top-level section.
  void WriteSection(const TReportClass& section, const std::vector<PCIMInstance>* parents) {
    const PCIMClass cimClass = cimNamespace->GetClass(section.text1, TCIMContext());
    if (!cimClass) {
      return;  // a class this namespace does not know has nothing to show, nested sections neither
    }
    std::vector<PCIMInstance> found = FindInstances(section, parents);
    if (section.flag2) {
      found.erase(std::remove_if(found.begin(), found.end(), NReportText::HoldsNothing), found.end());
    }
    std::vector<PCIMInstance> rows = SortedInstances(section, std::move(found));
    if (section.number1 > 0 && rows.size() > static_cast<std::size_t>(section.number1)) {
      rows.resize(static_cast<std::size_t>(section.number1));
    }
    if (!rows.empty() || writeEmptySections) {
      WriteTable(section, cimClass, rows);
    }
    for (const TReportClass& nested : section.nestedClasses) {
      WriteSection(nested, &rows);
    }
  }

 private:
  std::vector<PCIMInstance> FindInstances(const TReportClass& section, const std::vector<PCIMInstance>* parents) {
    if (parents == nullptr || section.text4.empty()) {
      return cimNamespace->GetInstances(section.text1, TCIMContext());
    }
    std::vector<PCIMInstance> found;
    std::set<std::string> seen;
    for (const PCIMInstance& parent : *parents) {
      const std::string& path = parent->GetObjectPath(TCIMContext());
      for (PCIMInstance& child : cimNamespace->GetAssociators(path, section.text4, section.text1, TCIMContext())) {
        // An instance linked to several parents is listed once, where it first appears.
        if (seen.insert(child->GetObjectPath(TCIMContext())).second) {
          found.push_back(std::move(child));
        }
      }
    }
    return found;
  }

  // The instances in the order of the section's sort keys; equal ones keep their order.
  std::vector<PCIMInstance> SortedInstances(const TReportClass& section, std::vector<PCIMInstance> instances) {
    const std::vector<TSortKey>& keys = section.sorter.keys;
    if (keys.empty() || instances.size() < 2) {
      return instances;
    }
    // Each key value is read once, not once per comparison.
    std::vector<std::vector<TKeyValue>> values(instances.size());
    for (std::size_t i = 0; i < instances.size(); ++i) {
      for (const TSortKey& key : keys) {
        values[i].push_back(MakeKeyValue(NReportText::PropertyValueText(instances[i], key.key, ",")));
      }
    }
    std::vector<std::size_t> order(instances.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      for (std::size_t k = 0; k < keys.size(); ++k) {
        int comparison = CompareKeyValues(values[a][k], values[b][k], keys[k].flag2);
        if (keys[k].flag1) {
          comparison = -comparison;
        }
        if (comparison != 0) {
          return comparison < 0;
        }
      }
      return false;
    });
    std::vector<PCIMInstance> sorted;
    sorted.reserve(instances.size());
    for (std::size_t index : order) {
      sorted.push_back(std::move(instances[index]));
    }
    return sorted;
  }

  std::string Subheading(const TReportClass& section, NORXNXA20::ICIMClass& cimClass) {
    if (!section.text2.empty()) {
      return NControlEscape::EscapeControls(section.text2);
    }
    const TCIMValue displayName = cimClass.GetQualifier("DisplayName", TCIMContext());
    std::string text = displayName.IsNull() ? std::string() : displayName.ToString();
    return NControlEscape::EscapeControls(text.empty() ? section.text1 : text);
  }

  // The column's cell of the instance as the writer's instance cell reads it: its own value, or
  // the values through the association, from the secondary target when the first gives none.
  // Each read is kept in reads for the writer's read of the cell.
  // The column's own values are read by one reader for every row, which looks each unit up once.
  const std::vector<std::string>& ReadCell(const PCIMInstance& instance, const TWriter::TReportProperty& property,
                                           NValueText::TValueReader& ownValues,
                                           std::vector<NExpectedCell::TReadyValues>& reads) {
    if (property.associationTarget.empty()) {
      reads.push_back({instance.get(), &property.propertyName, nullptr, nullptr, false, ownValues.Shown(instance)});
      return reads.back().paragraphs;
    }
    reads.push_back({instance.get(), &property.propertyName, &property.associationClass, &property.associationTarget,
                     false,
                     NReportText::AssociatedParagraphs(cimNamespace, instance, property.propertyName,
                                                       property.associationClass, property.associationTarget, false)});
    if (!reads.back().paragraphs.empty() || property.secondaryAssociationTarget.empty()) return reads.back().paragraphs;
    reads.push_back({instance.get(), &property.propertyName, &property.associationClass,
                     &property.secondaryAssociationTarget, false,
                     NReportText::AssociatedParagraphs(cimNamespace, instance, property.propertyName,
                                                       property.associationClass, property.secondaryAssociationTarget,
                                                       false)});
    return reads.back().paragraphs;
  }

  // What each of the section's columns holds: its label (of labels, each looked up once for the
  // table) and the values of every row, whose reads are kept row by row in reads.
  std::vector<NColumnSizing::TColumnContent> Contents(const TReportClass& section, const std::vector<std::string>& labels,
                                                      const std::vector<PCIMInstance>& rows,
                                                      std::vector<std::vector<NExpectedCell::TReadyValues>>& reads) {
    std::vector<NColumnSizing::TColumnContent> contents;
    contents.reserve(section.properties.size());
    reads.assign(rows.size(), {});
    for (std::vector<NExpectedCell::TReadyValues>& row : reads) row.reserve(section.properties.size());
    for (std::size_t c = 0; c < section.properties.size(); ++c) {
      const TWriter::TReportProperty& property = section.properties[c];
      NColumnSizing::TColumnContent content;
      if (section.flag1) {
        const NHeaderRows::TLabelMeasure label = NHeaderRows::Measure(labels[c]);
        content.labelLine = label.line;
        content.labelWord = label.word;
      }
      NValueText::TValueReader ownValues(property.propertyName, false);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const NWordBreak::TMeasure measure = NWordBreak::Measure(ReadCell(rows[r], property, ownValues, reads[r]));
        content.widestLine = std::max(content.widestLine, measure.widestPhrase);
        content.widestWord = std::max(content.widestWord, measure.widestWord);
      }
      contents.push_back(content);
    }
    return contents;
  }

  // The section's table; a section whose columns do not fit the table with their words whole is
  // shown as several tables, each led by the first column.
  void WriteTable(const TReportClass& section, const PCIMClass& cimClass, const std::vector<PCIMInstance>& rows) {
    if (writeSubheadings) {
      writer.WriteSubsectionHeading(Subheading(section, *cimClass), 0, 0);
    }
    const std::string tableWidth = section.text3.empty() ? defaultWidth : section.text3;
    writer.BeginTable(tableWidth, 0, 0);
    const std::int32_t tableCharacters =
        NExpectedCell::TableWidth(TReportParameters::ConvertPercent(tableWidth), NPageWidthScope::Of(writer));
    // The labels serve the sizing and the header rows of every table the section is shown in.
    const std::vector<std::string> labels =
        section.flag1 ? NHeaderRows::Labels(*cimClass, section.properties) : std::vector<std::string>();
    std::vector<std::vector<NExpectedCell::TReadyValues>> reads;
    // What the columns ask for is worked out once, for their grouping and for each group's sizes.
    const std::vector<NColumnSizing::TColumnPercents> asked =
        NColumnSizing::PercentsOf(Contents(section, labels, rows, reads), tableCharacters);
    const std::vector<std::vector<std::size_t>> groups = NColumnSizing::GroupsThatFit(asked);
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (g != 0) writer.BeginTable(tableWidth, 0, 0);
      std::vector<NColumnSizing::TColumnPercents> groupAsked;
      std::vector<TWriter::TReportProperty> columns;
      std::vector<std::string> groupLabels;
      groupAsked.reserve(groups[g].size());
      columns.reserve(groups[g].size());
      groupLabels.reserve(labels.empty() ? 0 : groups[g].size());
      for (const std::size_t i : groups[g]) {
        groupAsked.push_back(asked[i]);
        columns.push_back(section.properties[i]);
        if (!labels.empty()) {
          NHeaderRows::GiveLabel(columns.back(), labels[i]);
          groupLabels.push_back(labels[i]);
        }
      }
      const std::vector<std::int32_t> percents = NColumnSizing::ChoosePercents(groupAsked);
      for (std::size_t i = 0; i < columns.size(); ++i) columns[i].columnWidth = std::to_string(percents[i]);
      WriteRows(section, cimClass, rows, reads, columns, groupLabels, tableCharacters);
      if (g + 1 != groups.size()) writer.EndTable();
    }
    const bool rowFlag = false;
    if (rows.empty() && !section.text5.empty()) {
      TWriter::TReportProperty wholeRow;
      wholeRow.columnWidth = WholeTablePercent;
      writer.BeginTableRow(rowFlag);
      writer.WriteValueCell(NControlEscape::EscapeControls(section.text5), wholeRow);
      writer.EndTableRow();
    }
    writer.EndTable();
  }

  // The header rows, of the columns' labels, and a row per instance, of the columns sized.
  void WriteRows(const TReportClass& section, const PCIMClass& cimClass, const std::vector<PCIMInstance>& rows,
                 const std::vector<std::vector<NExpectedCell::TReadyValues>>& reads,
                 const std::vector<TWriter::TReportProperty>& columns, const std::vector<std::string>& labels,
                 std::int32_t tableCharacters) {
    std::vector<std::int32_t> cellWidths;
    cellWidths.reserve(columns.size());
    for (const TWriter::TReportProperty& property : columns) {
      cellWidths.push_back(
          NExpectedCell::ColumnCellWidth(tableCharacters, TReportParameters::ConvertPercent(property.columnWidth)));
    }
    if (section.flag1) {
      NHeaderRows::Write(writer, cimClass, columns, labels, cellWidths);
      writer.WriteTableRule();
    }
    const bool rowFlag = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      writer.BeginTableRow(rowFlag);
      if (!columns.empty()) {
        // The row's cells are expected one after the other by one expectation.
        NExpectedCell::TExpectation expectation(&writer, {cellWidths[0], false, NWordBreak::TCellKind::Recorded, &reads[r]});
        for (std::size_t i = 0; i < columns.size(); ++i) {
          expectation.Expect({cellWidths[i], false, NWordBreak::TCellKind::Recorded, &reads[r]});
          writer.WriteInstanceCell(rows[r], columns[i]);
        }
      }
      writer.EndTableRow();
    }
  }

  TWriter& writer;
  NORXNXA20::PCIMNamespace cimNamespace;
  bool writeSubheadings;
  bool writeEmptySections;
  std::string defaultWidth;
};

}  // namespace

void TWriter::WriteGenericReport(TReportParameters parameters) {
  if (!parameters.text1.empty()) {
    WriteSubsectionHeading(NControlEscape::EscapeControls(parameters.text1), 0, 0);
  }
  TGenericReportRun run(*this, cimNamespace, parameters);
  for (const TReportClass& section : parameters.classes) {
    run.WriteSection(section, nullptr);
  }
}
