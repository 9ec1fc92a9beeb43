// Vendor, device, subsystem and class names from a pci.ids file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/inventory/inventory_api.h"

namespace NInventory {

struct INVENTORY_API TPciNames {
  std::map<unsigned, std::string> vendors;                                             // by vendor ID
  std::map<std::pair<unsigned, unsigned>, std::string> devices;                         // by vendor, device
  std::map<std::tuple<unsigned, unsigned, unsigned, unsigned>, std::string> subsystems;  // and subvendor, subdevice
  std::map<unsigned, std::string> classes;     // by class byte
  std::map<unsigned, std::string> subclasses;  // by class and subclass, "0106"

  // The subclass name of a class code (class and subclass, 0x0106), else its class name.
  std::optional<std::string> ClassName(unsigned classCode) const;
  std::optional<std::string> VendorName(unsigned vendor) const;
};

// The names of a pci.ids text: vendor lines "vvvv  Name", device lines "<tab>dddd  Name" under
// their vendor, subsystem lines "<tab><tab>ssss dddd  Name" under their device, and the class
// list "C cc  Name" with subclasses "<tab>ss  Name". Malformed lines are skipped, each alone;
// names come back sanitised.
INVENTORY_API TPciNames ParsePciIds(const std::string& text);

}  // namespace NInventory
