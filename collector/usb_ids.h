// Vendor and product names from a usb.ids file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "collector/inventory_api.h"

namespace NInventory {

struct TUsbNames {
  std::map<unsigned, std::string> vendors;                           // by vendor ID
  std::map<std::pair<unsigned, unsigned>, std::string> products;     // by vendor and product ID
};

// The names of the wanted vendor/product pairs in a usb.ids text: vendor lines "vvvv  Name",
// product lines "<tab>pppp  Name" under their vendor. The lists after the vendors (classes,
// languages, ...) begin with a keyword line and are ignored. Names come back sanitised.
INVENTORY_API TUsbNames ParseUsbIds(const std::string& text, const std::set<std::pair<unsigned, unsigned>>& wanted);

}  // namespace NInventory
