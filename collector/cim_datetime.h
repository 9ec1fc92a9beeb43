// CIM datetime texts and the date and time fields of a collection sample.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory_api.h"

namespace NInventory {

// "yyyymmddHHMMSS.000000+000" in UTC, for example "20261222164605.000000+000"; nothing for a
// time outside the years 0001 to 9999, which the format cannot hold.
INVENTORY_API std::optional<std::string> FormatCimDateTime(std::int64_t secondsSinceEpoch);

// The first three of a sample's eleven fields, its time of day in UTC: "16", ":46", ":05 UTC"
// (the day is the collection's own); nothing outside years 0001 to 9999.
INVENTORY_API std::optional<std::vector<std::string>> SampleTimeFields(std::int64_t secondsSinceEpoch);

}  // namespace NInventory
