// Notes of the report driver: what a run could not read, told where the data would stand, and
// what the machine has none of.
#include <cstddef>

#include "text_rules/control_escape.h"
#include "platform/report/report_driver_grid.h"
#include "platform/report/report_driver_sections.h"

namespace NReportDriver {

std::string OmissionText(const std::string& what, bool many, const std::string& reason) {
  const std::string subject = what.empty() ? std::string() : what + " ";
  if (reason == "root") {
    return subject + (many ? "need root: run as root to include them" : "needs root: run as root to include it");
  }
  return subject + "could not be read" + (reason.empty() ? "" : " (" + reason + ")");
}

namespace {

// The reasons of a class the machine has none of, as the collector writes them.
const char* const SourcesAbsent = "absent";
const char* const SourcesListNone = "none";

// "A", "A and B", "A, B and C" (with "or" for the last, as asked), each source escaped.
std::string JoinedSources(const std::vector<std::string>& sources, const char* last) {
  std::string joined;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i != 0) joined += i + 1 == sources.size() ? std::string(" ") + last + " " : std::string(", ");
    joined += NControlEscape::EscapeControls(sources[i]);
  }
  return joined;
}

}  // namespace

bool IsAbsence(const TOmission& omission) {
  return omission.reason == SourcesAbsent || omission.reason == SourcesListNone;
}

std::string AbsenceText(const std::string& items, const TOmission& absence) {
  const bool many = absence.sources.size() > 1;
  if (absence.sources.empty()) return items.empty() ? std::string() : "No " + NControlEscape::EscapeControls(items);
  if (absence.reason == SourcesAbsent) {
    const std::string absent = JoinedSources(absence.sources, "and") + (many ? " are absent" : " is absent");
    if (items.empty()) return "Nothing from " + JoinedSources(absence.sources, "or") + (many ? ": they are absent" : ": it is absent");
    return "No " + NControlEscape::EscapeControls(items) + ": " + absent;
  }
  if (items.empty()) return "Nothing from " + JoinedSources(absence.sources, "or") + (many ? ": they list none" : ": it lists none");
  return "No " + NControlEscape::EscapeControls(items) + ": none in " + JoinedSources(absence.sources, "or");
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

void WriteAbsenceNotes(TWriter& writer, const TReportedClass& entry) {
  if (entry.absenceNotes.empty()) return;
  TGrid notes(1, TGrid::THeader::None);
  notes.AddRow({entry.absenceNotes});
  notes.Write(writer);
}

}  // namespace NReportDriver
