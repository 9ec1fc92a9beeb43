// Notes of the report driver: what a run could not read, told where the data would stand.
#include "text_rules/control_escape.h"
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

std::string OmissionText(const std::string& what, bool many, const std::string& reason) {
  const std::string subject = what.empty() ? std::string() : what + " ";
  if (reason == "root") {
    return subject + (many ? "need root: run as root to include them" : "needs root: run as root to include it");
  }
  return subject + "could not be read" + (reason.empty() ? "" : " (" + reason + ")");
}

void WriteNote(TWriter& writer, const std::string& text) {
  TReportProperty wholeRow;
  wholeRow.columnWidth = FullWidth;
  const bool rowFlag = false;
  writer.BeginTable(FullWidth, 0, 0);
  writer.BeginTableRow(rowFlag);
  writer.WriteValueCell(NControlEscape::EscapeControls(text), wholeRow);
  writer.EndTableRow();
  writer.EndTable();
}

}  // namespace NReportDriver
