// The os-release file: KEY=value lines with shell-style quoting.
#pragma once

#include <map>
#include <string>

#include "collector/inventory_api.h"

namespace NInventory {

// The assignments of an os-release text. Values may be bare, 'single-quoted' or
// "double-quoted" (with \" \\ \$ \` escapes); comments, blank and malformed lines are skipped.
// Values come back as written, not yet sanitised.
INVENTORY_API std::map<std::string, std::string> ParseOsRelease(const std::string& text);

}  // namespace NInventory
