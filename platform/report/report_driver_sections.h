// The report driver's shared pieces: the table geometry, a reported class, and the section writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "inventory_report/report_definition.h"
#include "report/report_parameters.h"
#include "writer/writer.h"

namespace NReportDriver {

typedef TReportParameters::TReportProperty TReportProperty;

// Table geometry of the report, in percent of the line.
inline const char* const FullWidth = "100";
inline const std::int32_t FullWidthPercent = 100;

// The width in characters of a full-width table on the writer's page, and of the value cell of a
// full-width name/value table whose name column takes namePercent.
std::int32_t FullTableWidth(const TWriter& writer);
std::int32_t NameValueCellWidth(const TWriter& writer, std::int32_t namePercent);
// The name column of a full-width name/value table whose longest label has labelWidth
// characters: the narrowest percent that holds it, at most half the table, so that the values
// keep the rest.
std::int32_t NameColumnPercent(const TWriter& writer, std::size_t labelWidth);

// What a run could not read, as the collector tells it: a whole class (property empty) or one
// property of a class, and why.
struct TOmission {
  std::string className;
  std::string propertyName;
  std::string reason;
  std::vector<std::string> sources;  // of a class the machine has none of, as the machine names them
};

// True for an omission that says the machine has none of the class, as its sources show: no
// data withheld, but a fact of the machine.
bool IsAbsence(const TOmission& omission);

// One class of the report with its instances and the section that shows it.
struct TReportedClass {
  std::string className;
  const TClassDefinition* definition;  // null for a class the definition does not name
  std::vector<NORXNXA20::PCIMInstance> instances;
  std::string sectionTitle;
  bool ownSection;  // false when another class's section shows it, or nothing does
  std::vector<TOmission> omissions;  // of this class's properties
  bool hidesEmpty = false;           // block devices that hold nothing are left out
  // What the machine has none of, told in this section, a line each, escaped: of this class,
  // of the classes it hosts, or in the data collection of the classes nothing else shows.
  std::vector<std::string> absenceNotes;
};

// The sentence that tells a reader what is missing and why: "Memory modules need root: run as
// root to include them", "Serial number needs root: run as root to include it".
std::string OmissionText(const std::string& what, bool many, const std::string& reason);
// The line that tells what the machine has none of and how its sources show it: "No memory
// modules: /sys/firmware/dmi/entries is absent", "No batteries: none in /sys/class/power_supply";
// with items empty (a class that has instances), "Nothing from /sys/class/dmi/id: it is
// absent". Escaped.
std::string AbsenceText(const std::string& items, const TOmission& absence);
// A note of one line in a table of its own, where the missing data would stand.
void WriteNote(TWriter& writer, const std::string& text);
// The section's absence notes in one table under its others, a line each, broken at word
// boundaries for the page; none, no table.
void WriteAbsenceNotes(TWriter& writer, const TReportedClass& entry);

// A value as one line of text: array elements joined with the separator, null as nothing.
std::string ValueText(const NORXNXA20::TCIMValue& value, const std::string& separator);
std::string PropertyText(const NORXNXA20::PCIMInstance& instance, const std::string& name,
                         const std::string& separator);
// The value as the report shows it (units, escaping), array elements joined with the separator.
std::string ShownText(const NORXNXA20::PCIMInstance& instance, const std::string& name, const std::string& separator);

// The class's own table through the generic report, its wrapped property, then the tables
// of the classes this section hosts (guests), through the second generic report.
void WriteColumnSection(TWriter& writer, const TReportedClass& entry, const std::vector<const TReportedClass*>& guests);

// The section at the end of the report of the class's trailing properties (a processor's flags),
// when any instance has one; nothing otherwise.
void WriteTrailingSection(TWriter& writer, const TReportedClass& entry);

// Sensors in a column table: the name cut to its first line, the plain texts, the reading
// scaled and with its unit.
void WriteSensorTable(TWriter& writer, const NORXNXA20::PCIMNamespace& cimNamespace, const TReportedClass& entry);

// One name/value table per instance, a row per property it has, then a row for each property the
// run could not read; with several instances each table stands under a sub-heading that names its
// instance. A collection's values are written as collected data.
void WriteNameValueTables(TWriter& writer, const TReportedClass& entry, bool collection);

}  // namespace NReportDriver
