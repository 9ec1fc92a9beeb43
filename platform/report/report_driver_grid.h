// TGrid: a table of plain cell texts that the report driver writes through WriteTable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/report_table.h"
#include "writer/writer.h"

namespace NReportDriver {

// A grid of cell texts for WriteTable; the record points into the cells this object owns.
class TGrid {
 public:
  explicit TGrid(std::vector<std::int32_t> columnPercents);

  void AddRow(std::vector<std::string> row);
  void Write(TWriter& writer);

 private:
  std::vector<std::int32_t> percents;
  std::vector<TReportTable::TCell> cells;
};

}  // namespace NReportDriver
