// The report driver's table geometry on the writer's page.
#include "platform/report/expected_cell.h"
#include "platform/report/page_width_scope.h"
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

std::int32_t FullTableWidth(const TWriter& writer) {
  return NExpectedCell::TableWidth(FullWidthPercent, NPageWidthScope::Of(writer));
}

std::int32_t NameColumnPercent(const TWriter& writer, std::size_t labelWidth) {
  constexpr std::int32_t kWidestNameColumn = 50;
  const std::int32_t tableWidth = FullTableWidth(writer);
  std::int32_t percent = 1;
  while (percent < kWidestNameColumn &&
         NExpectedCell::NameColumnWidth(tableWidth, percent) < static_cast<std::int32_t>(labelWidth)) {
    ++percent;
  }
  return percent;
}

std::int32_t NameValueCellWidth(const TWriter& writer, std::int32_t namePercent) {
  const std::int32_t tableWidth = FullTableWidth(writer);
  return NExpectedCell::NameValueCellWidth(tableWidth, NExpectedCell::NameColumnWidth(tableWidth, namePercent));
}

}  // namespace NReportDriver
