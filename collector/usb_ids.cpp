// Parsing of usb.ids, keeping only the names that are asked for.
#include "collector/usb_ids.h"

#include <cctype>
#include <optional>

#include "collector/device_text.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// "xxxx  Name" at the start of text: the ID and the trimmed name.
std::optional<std::pair<unsigned, std::string>> IdAndName(const std::string& text) {
  if (text.size() < 6) return std::nullopt;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  if (text[4] != ' ' && text[4] != '\t') return std::nullopt;
  const auto id = ParseUnsigned(text.substr(0, 4), 16);
  const std::string name = TrimBlanks(text.substr(5));
  if (!id || name.empty()) return std::nullopt;
  return std::make_pair(static_cast<unsigned>(*id), name);
}

}  // namespace

TUsbNames ParseUsbIds(const std::string& text, const std::set<std::pair<unsigned, unsigned>>& wanted) {
  std::set<unsigned> wantedVendors;
  for (const auto& pair : wanted) wantedVendors.insert(pair.first);
  TUsbNames names;
  // The vendor whose products follow, when it is wanted.
  unsigned vendor = 0;
  bool inWantedVendor = false;
  for (const std::string& rawLine : SplitLines(text)) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      inWantedVendor = false;
      const auto entry = IdAndName(line);
      if (entry && wantedVendors.count(entry->first) != 0) {
        vendor = entry->first;
        inWantedVendor = true;
        names.vendors[entry->first] = SanitizeDeviceText(entry->second);
      }
      continue;
    }
    // Interface lines ("\t\t") belong to a product, not to the vendor.
    if (!inWantedVendor || line.size() < 2 || line[1] == '\t') continue;
    const auto entry = IdAndName(line.substr(1));
    if (entry && wanted.count({vendor, entry->first}) != 0) {
      names.products[{vendor, entry->first}] = SanitizeDeviceText(entry->second);
    }
  }
  return names;
}

}  // namespace NInventory
