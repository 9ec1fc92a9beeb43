// TReportTable: a prepared grid of cell texts that the report library hands to WriteTable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TReportTable {
  struct TCell {
    std::string text;
  };

  std::vector<std::int32_t> columnPercents;  // one per printed column
  std::int32_t widthPercent = 100;
  bool beginTableFlag = false;
  bool ruleAfterFirstRow = false;
  std::int32_t cellStride = 0;  // cells per stored row
  TCell* cells = nullptr;       // rowCount * cellStride cells, owned by the caller
  bool transposed = false;      // print stored columns as rows
  std::int32_t rowCount = 0;
  std::int32_t columnCount = 0;
};
