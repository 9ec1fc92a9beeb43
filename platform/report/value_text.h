// A property value as the report shows it: in its unit, datetimes in UTC, booleans as yes and no,
// names beside ids, a port's MAC address as it is now under its permanent one, control characters
// escaped; one paragraph per array element.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/cim_objects.h"
#include "host/cim_value.h"
#include "inventory_report/value_units.h"

namespace NValueText {

// The shown texts of the instance's property name, one per element (one for a scalar, two for a
// port's permanent MAC address when the port now uses another: "(now ...)" under it); none
// when the instance has no value for it and nothing tells why. With exact set, sizes also give
// their exact count of bytes.
std::vector<std::string> ShownParagraphs(const NORXNXA20::PCIMInstance& instance, const std::string& name, bool exact);

// The same texts joined with the separator, made in one string without a list of them.
std::string ShownText(const NORXNXA20::PCIMInstance& instance, const std::string& name, bool exact,
                      const std::string& separator);

// Reads one property of many instances as shown, looking its unit up once per class.
class TValueReader {
 public:
  // The name is not copied: it outlives the reader, which reads one cell's values or one
  // association's.
  TValueReader(const std::string& propertyName, bool exactCounts);
  // The shown texts of the instance's property, as ShownParagraphs gives them.
  std::vector<std::string> Shown(const NORXNXA20::PCIMInstance& instance);
  // The same texts joined with the separator.
  std::string ShownJoined(const NORXNXA20::PCIMInstance& instance, const std::string& separator);

 private:
  // Calls sink with each shown text in turn.
  template <typename TSink>
  void EachShown(const NORXNXA20::PCIMInstance& instance, TSink&& sink);
  NValueUnits::TUnit UnitIn(const NORXNXA20::PCIMInstance& instance, const std::string& className);

  const std::string& name;
  bool exact;
  // What the name is, told once for every value the reader reads.
  bool namesVendor;
  bool namesFirmwareDate;
  bool namesPortAddress;
  bool mayNameTransferRate;
  std::map<std::string, NValueUnits::TUnit> units;
  bool askedKnownUnits = false;  // the library's known units were asked before
};

// The unit the report shows the class's property in: its declaration's "PUnit", else the
// inventory's own for a namespace saved without it; None for a plain value.
NValueUnits::TUnit UnitOfProperty(const NORXNXA20::PCIMPropertyDecl& declaration, const std::string& className,
                                  const std::string& name);

// True when the report shows the declared property's values in a unit of their own, so that a
// unit in its display name says it twice.
bool ShowsUnit(const NORXNXA20::PCIMConstPropertyDecl& declaration);

}  // namespace NValueText
