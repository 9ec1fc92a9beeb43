// The header row of a column table: each label on one line where its column holds it, else
// broken at word boundaries over as many header rows as the longest needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

namespace NHeaderRows {

// The labels of the columns as their header cells show them (escaped), each looked up once for
// the table that sizes the columns and then writes them.
std::vector<std::string> Labels(NORXNXA20::ICIMClass& cimClass,
                                const std::vector<TReportParameters::TReportProperty>& columns);

// The column with the label it shows as its own, where the label reads the same escaped again:
// its header cell then shows it without the property looked up once more. A label that an
// escape would change is left to the writer to find.
void GiveLabel(TReportParameters::TReportProperty& column, const std::string& shownLabel);

// What a column's label adds to the sizing of its column.
struct TLabelMeasure {
  std::size_t line;  // the label on one line
  std::size_t word;  // its widest word
};
TLabelMeasure Measure(const std::string& shownLabel);

// Writes the header rows of the columns, whose cells are cellWidths wide and whose labels are
// shownLabels, through WriteTableHeaderCell: one row of the columns as they are when every label
// fits its cell, else a row per line of the longest label, each column labelled with its line
// there or blank.
void Write(TWriter& writer, const NORXNXA20::PCIMClass& cimClass,
           const std::vector<TReportParameters::TReportProperty>& columns, const std::vector<std::string>& shownLabels,
           const std::vector<std::int32_t>& cellWidths);

}  // namespace NHeaderRows
