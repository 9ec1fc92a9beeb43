// Parsing of pci.ids, one line at a time, a malformed line costing only itself.
#include "platform/inventory/pci_ids.h"

#include <cctype>

#include "platform/inventory/device_text.h"
#include "platform/inventory/sysfs_files.h"

namespace NInventory {
namespace {

// digits hex digits at the start of text, then a blank.
std::optional<unsigned> HexField(const std::string& text, std::size_t at, std::size_t digits) {
  // Requires room for the digits and the blank after them, which keeps the reads below inside the
  // text.
  if (text.size() < at + digits + 1) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(c)) return std::nullopt;
    // Builds the value digit by digit: "1af4" runs through 1, 26 and 431 to 6900.
    value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  if (text[at + digits] != ' ' && text[at + digits] != '\t') return std::nullopt;
  return value;
}

std::optional<std::string> NameAfter(const std::string& text, std::size_t at) {
  // substr throws when the start lies beyond the end. Callers pass the position just after a field
  // that HexField accepted, which is at most the length of the line.
  const std::string name = TrimBlanks(text.substr(at));
  if (name.empty()) return std::nullopt;
  return SanitizeDeviceText(name);
}

template <typename TMap, typename TKey>
void Put(TMap& map, const TKey& key, const std::optional<std::string>& name) {
  // A missing name stores nothing, and emplace keeps the first name when a key occurs twice.
  if (name) map.emplace(key, *name);
}

}  // namespace

// Expects the class in the high byte and the subclass in the low one. For 0x0300 it tries the
// subclass 0x0300, then falls back to the name of class 0x03.
std::optional<std::string> TPciNames::ClassName(unsigned classCode) const {
  const auto subclass = subclasses.find(classCode);
  if (subclass != subclasses.end()) return subclass->second;
  const auto pciClass = classes.find(classCode >> 8);
  if (pciClass != classes.end()) return pciClass->second;
  return std::nullopt;
}

std::optional<std::string> TPciNames::VendorName(unsigned vendor) const {
  const auto found = vendors.find(vendor);
  if (found == vendors.end()) return std::nullopt;
  return found->second;
}

// The meaning of a tabbed line depends on the headings above it, so the current section, vendor,
// device and class are carried from line to line.
TPciNames ParsePciIds(const std::string& text) {
  TPciNames names;
  enum class TSection { None, Vendor, Class } section = TSection::None;
  std::optional<unsigned> vendor, device, pciClass;
  for (std::string line : SplitLines(text)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      // Each unindented line clears the state, so entries below an unrecognized heading are
      // dropped instead of being filed under the previous vendor or class.
      vendor.reset();
      device.reset();
      pciClass.reset();
      section = TSection::None;
      if (line.compare(0, 2, "C ") == 0) {
        pciClass = HexField(line, 2, 2);
        if (pciClass) {
          section = TSection::Class;
          Put(names.classes, *pciClass, NameAfter(line, 5));
        }
      } else if ((vendor = HexField(line, 0, 4))) {
        section = TSection::Vendor;
        Put(names.vendors, *vendor, NameAfter(line, 5));
      }
      continue;
    }
    const bool second = line.size() > 1 && line[1] == '\t';
    if (section == TSection::Vendor && !second) {
      // A malformed device line leaves device empty, which makes the branch below skip its
      // subsystem lines too.
      device = HexField(line, 1, 4);
      if (device) Put(names.devices, std::make_pair(*vendor, *device), NameAfter(line, 6));
    } else if (section == TSection::Vendor && device) {
      // After two tabs the subvendor fills positions 2 to 5 and the subdevice 7 to 10, so the name
      // starts at 12.
      const auto subvendor = HexField(line, 2, 4), subdevice = HexField(line, 7, 4);
      if (subvendor && subdevice) {
        Put(names.subsystems, std::make_tuple(*vendor, *device, *subvendor, *subdevice), NameAfter(line, 12));
      }
    } else if (section == TSection::Class && !second) {
      // Lines with two tabs in a class section match no branch and are ignored.
      if (const auto subclass = HexField(line, 1, 2)) {
        // Joins both codes into the key that ClassName looks up: class 0x03 and subclass 0x80 give
        // 0x0380.
        Put(names.subclasses, (*pciClass << 8) | *subclass, NameAfter(line, 4));
      }
    }
  }
  return names;
}

}  // namespace NInventory
