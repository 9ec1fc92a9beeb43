// The header row of a column table: each label on one line where its column holds it, else
// broken at word boundaries over as many header rows as the longest needs.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cim_objects.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

namespace NHeaderRows {

// What a column's label adds to the sizing of its column.
struct TLabelMeasure {
  std::size_t line;  // the label on one line
  std::size_t word;  // its widest word
};
TLabelMeasure Measure(NORXNXA20::ICIMClass& cimClass, const TReportParameters::TReportProperty& column);

// Writes the header rows of the columns, whose cells are cellWidths wide, through
// WriteTableHeaderCell: one row of the columns as they are when every label fits its cell, else a
// row per line of the longest label, each column labelled with its line there or blank.
void Write(TWriter& writer, const NORXNXA20::PCIMClass& cimClass,
           const std::vector<TReportParameters::TReportProperty>& columns, const std::vector<std::int32_t>& cellWidths);

}  // namespace NHeaderRows
