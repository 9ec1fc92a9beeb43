// What the report of two compared inventories shows: its title, sections and column labels.
#include "inventory_report/change_report_definition.h"

// Supplies the fixed wording of the change report as one shared, read-only definition.
const TChangeReportDefinition& TChangeReportDefinition::BuiltIn() {
  // Built at the first call and kept until the program ends, so the reference stays valid. The
  // texts fill the struct's fields by position, so both orders must change together.
  static const TChangeReportDefinition definition = {
      "Inventory changes",
      "Summary of changes",
      "Changes",
      "Attention",
      {"Section", "Instance", "Property", "Old value", "New value"},
      {"Inventory", "Source"},
      "Old",
      "New",
      "Values that change by themselves",
      "compared",
      "left out (--all compares them)",
      {"Section", "Added", "Removed", "Changed"},
      "No changes",
      "Machine",
      {"Section", "Instance", "Change", "Property", "Old value", "New value"},
      "(none)",
      "(added)",
      "(cleared)",
  };
  return definition;
}
