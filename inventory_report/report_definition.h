// TReportDefinition: which classes a report shows, in which order, and how each is presented.
#pragma once

#include <string>
#include <vector>

#include "host/visibility.h"
#include "report/report_parameters.h"

// How the instances of one class appear in the report.
enum class TPresentation {
  NameValue,    // one name/value table per instance, every property it has
  Columns,      // one column table of all instances, through the generic report
  Sensors,      // a column table whose reading column shows the scaled sensor value
  Collection,   // one name/value table per instance; values in the sample format regrouped by the
                // writer ("time = value"), the others shown as in NameValue
  Association,  // no section of its own: association columns of other tables show it
  Omission,     // no section of its own: what a run could not read, told where the data would stand
};

// One column of a column table.
struct HOST_API TColumnDefinition {
  std::string property;
  std::string widthPercent;
  std::string label;  // empty: the property's display name
  std::string associationClass;
  std::string associationTarget;  // empty: the instance's own value
  std::string secondaryTarget;    // tried when the first target gives nothing
  TReportParameters::TReportProperty::ArrayValueSeparator separator =
      TReportParameters::TReportProperty::SeparatorLineBreak;

  // The column as the report records describe it; sortable marks a column the rows are sorted by.
  TReportParameters::TReportProperty MakeReportProperty(bool sortable = false) const;
  // The same, written into a record in place: a record has no move, so one returned is copied
  // into its list string by string.
  void FillReportProperty(TReportParameters::TReportProperty& record, bool sortable = false) const;
};

// What the report shows of one class.
struct HOST_API TClassDefinition {
  std::string className;
  std::string title;  // heading of the class's section, or of the section that shows it
  TPresentation presentation = TPresentation::NameValue;
  std::vector<TColumnDefinition> columns;  // Columns and Sensors
  std::vector<std::string> sortKeys;       // Columns: text order of these properties, first decides
  // Columns: shown as a further table in the section of this class when it has instances.
  std::string hostClass;
  // Columns: sub-heading of the class's own table in a section that shows further tables. Also
  // what a report of changes calls the class's rows, where the section alone would not tell them
  // apart ("Disk drives", "Partitions on disks").
  std::string tableTitle;
  // Columns: properties written under the table in a grid that wraps them over many lines, one
  // row per instance that has any of them, named by the first column: a long value (a
  // processor's flags) and the rarer ones the table has no room for.
  struct TWrappedColumn {
    std::string property;
    std::string label;
  };
  std::vector<TWrappedColumn> wrapped;
  // Columns: wrapped properties that a reader seldom looks for and that take many lines (a
  // processor's flags), in a grid of the same form in a section of their own at the end of the
  // report, before the summary.
  std::vector<TWrappedColumn> trailing;
  std::string trailingTitle;
  // Collection: samples shown together in one row of their values, without their time, in place
  // of a row each: "Load averages  0.42, 0.36, 0.30 (1, 5, 15 min)". Where any of them is
  // missing or no sample, each keeps its own row.
  struct TSampleRow {
    std::string label;
    std::vector<std::string> properties;
    std::string note;  // after the values: what each of them is
  };
  std::vector<TSampleRow> sampleRows;
  // NameValue and Collection: properties kept in the namespace that the report leaves out, since
  // another row or section already says what they hold.
  std::vector<std::string> unshownProperties;
  // Sensors: the property shown as the scaled reading.
  std::string readingProperty;
  // What the summary counts the instances as: one item, several items ("disk", "disks").
  std::string item;
  std::string items;

  // The class section of the generic report that lists this class's instances.
  // With shown, only the columns it marks, one flag per column.
  TReportParameters::TReportClass MakeReportClass(const std::vector<bool>* shown = nullptr) const;
};

class HOST_API TReportDefinition {
 public:
  TReportDefinition(std::string title, std::vector<TClassDefinition> classes);

  // The definition of the classes that the live inventory collector makes.
  static const TReportDefinition& BuiltIn();

  const std::string& Title() const { return title; }
  const std::vector<TClassDefinition>& Classes() const { return classes; }
  // Null when the definition does not name the class.
  const TClassDefinition* Find(const std::string& className) const;

 private:
  std::string title;
  std::vector<TClassDefinition> classes;
};
