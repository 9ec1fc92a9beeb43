// CIM datetime texts and the date and time fields of a collection sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/inventory/inventory_api.h"

namespace NInventory {

// "yyyymmddHHMMSS.000000+000" in UTC, for example "20261222164605.000000+000".
INVENTORY_API std::string FormatCimDateTime(std::int64_t secondsSinceEpoch);

// The first seven of a sample's eleven fields, in UTC: "2026", "-12", "-22", "16", ":46",
// ":05", "" (the empty seventh field closes the time group).
INVENTORY_API std::vector<std::string> SampleTimeFields(std::int64_t secondsSinceEpoch);

}  // namespace NInventory
