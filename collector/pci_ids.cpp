// pci.ids: an index of its vendors and classes, and lookups within an entry's lines.
#include "collector/pci_ids.h"

#include "collector/device_text.h"
#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// The value of one digit in either case, or -1, by which HexField tells that the field is
// malformed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// digits hex digits at text[at], followed by a blank, within [at, end).
std::optional<unsigned> HexField(const std::string& text, std::size_t at, std::size_t end, std::size_t digits) {
  // The blank after the digits must also lie before end, so a line that stops right after its ID
  // is refused. This check also keeps the reads below within the line.
  if (at + digits >= end) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  // Keeps a longer number from matching by its first digits: "12345 x" read with four digits stops
  // at the '5' and gives nothing.
  if (text[at + digits] != ' ' && text[at + digits] != '\t') return std::nullopt;
  return value;
}

// The search runs over the whole text, so a newline beyond end is cut back to end. A last line
// without a newline ends there too.
std::size_t LineEnd(const std::string& text, std::size_t at, std::size_t end) {
  const std::size_t found = text.find('\n', at);
  return found == std::string::npos || found > end ? end : found;
}

}  // namespace

// Walks the text line by line and stores offsets only. An entry's range stays open until the next
// top-level line closes it.
TPciNames::TPciNames(std::string idsText) : text(std::move(idsText)) {
  TEntry* open = nullptr;  // the entry whose lines are being passed
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = LineEnd(text, at, text.size());
    const char first = text[at];
    // Tabbed lines, comments and blank lines don't close an entry; they stay in its range for
    // FindLine to sort out.
    if (first != '\t' && first != '#' && at != end) {
      // Closed before the new line's ID is read, so that even a malformed top-level line ends the
      // entry and the lines under it are not credited to the vendor above.
      if (open != nullptr) open->linesEnd = at;
      open = nullptr;
      // A vendor line cannot look like this, as its second character would have to be a hex digit.
      const bool isClass = text.compare(at, 2, "C ") == 0;
      const auto id = isClass ? HexField(text, at + 2, end, 2) : HexField(text, at, end, 4);
      if (id) {
        TEntry entry;
        entry.nameBegin = at + 5;  // after "vvvv " or "C cc "
        entry.nameEnd = end;
        // The range begins at the newline that ends the entry's own line, so FindLine first meets
        // an empty line and passes it.
        entry.linesBegin = end;
        entry.linesEnd = text.size();
        auto& map = isClass ? classes : vendors;
        // The first of two entries of one ID stands.
        const auto placed = map.emplace(*id, entry);
        // std::map keeps its elements in place as it grows, so the pointer stays valid. For a
        // repeated ID nothing is opened, and the lines under the second entry belong to no one.
        if (placed.second) open = &placed.first->second;
      }
    }
    at = end + 1;
  }
  if (open != nullptr) open->linesEnd = text.size();
}

// Trimming removes the second of the two blanks before a name. An empty range or a name of blanks
// alone gives nothing, so callers can fall back.
std::optional<std::string> TPciNames::Name(std::size_t begin, std::size_t end) const {
  if (begin >= end) return std::nullopt;
  std::string name = TrimBlanks(text.substr(begin, end - begin));
  if (name.empty()) return std::nullopt;
  return SanitizeDeviceText(name);
}

// fields and digits run in parallel, count long: digits[i] is the width of fields[i] in the text.
// The first matching line wins.
std::optional<TPciNames::TEntry> TPciNames::FindLine(std::size_t begin, std::size_t end, std::size_t depth,
                                                     const unsigned* fields, const std::size_t* digits,
                                                     std::size_t count) const {
  for (std::size_t at = begin; at < end;) {
    const std::size_t lineEnd = LineEnd(text, at, end);
    std::size_t tabs = 0;
    while (at + tabs < lineEnd && text[at + tabs] == '\t') ++tabs;
    // Untabbed lines here are comments or blanks and don't end the search. At depth 2 a line with
    // one tab is the next device, so the subsystems of the device before it are over.
    if (tabs > 0 && tabs < depth) return std::nullopt;  // the next entry one level up begins
    // Deeper lines are passed over: a search for a device at depth 1 skips the subsystem lines
    // between devices.
    if (tabs == depth) {
      std::size_t field = at + tabs;
      bool matches = true;
      for (std::size_t i = 0; i < count && matches; ++i) {
        const auto value = HexField(text, field, lineEnd, digits[i]);
        matches = value && *value == fields[i];
        // Steps over the digits and their blank. In "<tab><tab>1234 0001  Name" the fields start
        // at offsets 2 and 7, and the name range at 12.
        field += digits[i] + 1;
      }
      if (matches) {
        TEntry entry;
        entry.nameBegin = field;
        entry.nameEnd = lineEnd;
        entry.linesBegin = lineEnd;
        // This may reach past the found line's own children to the parent's end. A search one
        // level deeper stops by itself at the next line of this level.
        entry.linesEnd = end;
        return entry;
      }
    }
    at = lineEnd + 1;
  }
  return std::nullopt;
}

std::optional<std::string> TPciNames::VendorName(unsigned vendor) const {
  const auto found = vendors.find(vendor);
  if (found == vendors.end()) return std::nullopt;
  return Name(found->second.nameBegin, found->second.nameEnd);
}

// Gives the whole entry and not just its name, because SubsystemName searches the lines under it.
std::optional<TPciNames::TEntry> TPciNames::DeviceLine(unsigned vendor, unsigned device) const {
  const auto found = vendors.find(vendor);
  if (found == vendors.end()) return std::nullopt;
  const unsigned fields[] = {device};
  const std::size_t digits[] = {4};
  return FindLine(found->second.linesBegin, found->second.linesEnd, 1, fields, digits, 1);
}

std::optional<std::string> TPciNames::DeviceName(unsigned vendor, unsigned device) const {
  const auto line = DeviceLine(vendor, device);
  if (!line) return std::nullopt;
  return Name(line->nameBegin, line->nameEnd);
}

std::optional<std::string> TPciNames::SubsystemName(unsigned vendor, unsigned device, unsigned subvendor,
                                                    unsigned subdevice) const {
  const auto deviceLine = DeviceLine(vendor, device);
  if (!deviceLine) return std::nullopt;
  const unsigned fields[] = {subvendor, subdevice};
  const std::size_t digits[] = {4, 4};
  const auto line = FindLine(deviceLine->linesBegin, deviceLine->linesEnd, 2, fields, digits, 2);
  if (!line) return std::nullopt;
  return Name(line->nameBegin, line->nameEnd);
}

std::optional<std::string> TPciNames::ClassName(unsigned classCode) const {
  // 0x0106 is looked up as class 0x01 and then, among that class's lines, as subclass 0x06.
  const auto found = classes.find(classCode >> 8);
  if (found == classes.end()) return std::nullopt;
  const unsigned fields[] = {classCode & 0xFF};
  const std::size_t digits[] = {2};
  if (const auto line = FindLine(found->second.linesBegin, found->second.linesEnd, 1, fields, digits, 1)) {
    // A subclass line without a name counts as not found, and the class name below stands in.
    if (auto name = Name(line->nameBegin, line->nameEnd)) return name;
  }
  return Name(found->second.nameBegin, found->second.nameEnd);
}

}  // namespace NInventory
