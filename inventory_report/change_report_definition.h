// What the report of two compared inventories shows: its title, sections and column labels.
#pragma once

#include <string>
#include <vector>

struct TChangeReportDefinition {
  std::string title;
  std::string summaryTitle;
  std::string changesTitle;
  std::string attentionTitle;                  // the changes of values that say whether something works
  std::vector<std::string> attentionColumns;   // section, instance, property, old, new
  std::vector<std::string> comparisonColumns;  // the table of the two inventories compared
  std::string oldLabel;
  std::string newLabel;
  std::string volatileLabel;
  std::string volatileCompared;  // what the volatile row says with --all, and without
  std::string volatileLeftOut;
  std::vector<std::string> summaryColumns;  // section, added, removed, changed
  std::string noChanges;
  std::string machineColumn;                // stands first when the comparison is of fleets
  std::vector<std::string> changeColumns;   // section, instance, change, property, old, new
  std::string noValue;                      // a value that is not there
  // Under Attention: the old value of an instance added, and what follows a new value that
  // needs a person no more.
  std::string attentionAdded;
  std::string attentionCleared;

  // The definition of the report of a change namespace.
  static const TChangeReportDefinition& BuiltIn();
};
