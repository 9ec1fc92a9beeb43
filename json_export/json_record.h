// TJsonRecord: one row of a report table as the export writes it, a JSON object on one line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/cim_value.h"

struct TJsonRecord {
  struct TColumn {
    std::string name;
    std::string shown;                              // as the report shows it
    std::optional<NORXNXA20::TCIMValue> raw;        // the value itself, where the cell read one
  };

  std::string section;
  std::string subsection;  // empty: the section has none above this table
  std::string machine;     // empty: the row is of no single machine (a fleet's own tables)
  int table = 0;           // the table's place in its section, from 1
  std::string className;   // the class of the row's instance; empty when the row shows none
  std::string property;    // the property a name/value row shows; empty for other rows
  std::vector<TColumn> columns;

  // The record as one line of JSON Lines, its line feed included. Of two columns of one name
  // the later is named "NAME (2)", so that no member of "columns" hides another.
  std::string Line() const;
};
