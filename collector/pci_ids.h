// Vendor, device, subsystem and class names from a pci.ids file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

// The names of a pci.ids text: vendor lines "vvvv  Name", device lines "<tab>dddd  Name" under
// their vendor, subsystem lines "<tab><tab>ssss dddd  Name" under their device, and the class
// list "C cc  Name" with subclasses "<tab>ss  Name". Building it indexes the vendors and classes
// in one pass over the text; a device's lines are read only when it is looked up. Malformed
// lines are skipped, each alone; names come back sanitised.
class INVENTORY_API TPciNames {
 public:
  TPciNames() = default;
  explicit TPciNames(std::string text);

  std::optional<std::string> VendorName(unsigned vendor) const;
  std::optional<std::string> DeviceName(unsigned vendor, unsigned device) const;
  std::optional<std::string> SubsystemName(unsigned vendor, unsigned device, unsigned subvendor,
                                           unsigned subdevice) const;
  // The subclass name of a class code (class and subclass, 0x0106), else its class name.
  std::optional<std::string> ClassName(unsigned classCode) const;

 private:
  // An entry's name and the range of the lines under it.
  struct TEntry {
    std::size_t nameBegin = 0, nameEnd = 0, linesBegin = 0, linesEnd = 0;
  };

  std::optional<std::string> Name(std::size_t begin, std::size_t end) const;
  // The name of the line under [begin, end) at the given depth of tabs whose fields after the
  // tabs are the given hex fields, and the range of the lines under that line.
  std::optional<TEntry> DeviceLine(unsigned vendor, unsigned device) const;
  std::optional<TEntry> FindLine(std::size_t begin, std::size_t end, std::size_t depth, const unsigned* fields,
                                 const std::size_t* digits, std::size_t count) const;

  std::string text;
  std::map<unsigned, TEntry> vendors, classes;
};

}  // namespace NInventory
