// Entries of the udev database.
#include "collector/udev_database.h"

#include <cstddef>

#include "collector/sysfs_files.h"
#include "text_rules/control_escape.h"

namespace NInventory {

// Turns a udev database entry into a map of properties and picks device text out of such a map.
// BlockDeviceUdevProperties reads one entry and parses it, an unreadable entry giving an empty
// map; UdevPropertyText works on a map already parsed, so one read can serve several keys.
std::map<std::string, std::string> ParseUdevEntry(const std::string& text) {
  std::map<std::string, std::string> properties;
  for (const std::string& line : SplitLines(text)) {
    const std::size_t equals = line.find('=');
    // The first '=' ends the key, so a value may hold more of them; a position of 2 means an empty
    // key, as in "E:=x".
    if (line.compare(0, 2, "E:") != 0 || equals == std::string::npos || equals == 2) continue;
    properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
  }
  return properties;
}

std::string DecodeUdevEscapes(const std::string& text) { return NControlEscape::DecodeHexEscapes(text); }

std::optional<std::string> UdevPropertyText(const std::map<std::string, std::string>& properties,
                                            const std::string& key) {
  const auto encoded = properties.find(key + "_ENC");
  if (encoded != properties.end()) {
    // An encoded value that decodes to blanks falls through to the plain one.
    const std::string text = TrimBlanks(DecodeUdevEscapes(encoded->second));
    if (!text.empty()) return text;
  }
  const auto plain = properties.find(key);
  if (plain == properties.end() || TrimBlanks(plain->second).empty()) return std::nullopt;
  return TrimBlanks(plain->second);
}

std::map<std::string, std::string> BlockDeviceUdevProperties(const TInventoryRoots& roots, const std::string& number) {
  // A slash would make the number a path instead of one entry's name.
  if (number.empty() || number.find('/') != std::string::npos) return {};
  const std::string path = JoinPath(JoinPath(roots.fileSystemRoot, "run/udev/data"), "b" + number);
  return ParseUdevEntry(ReadWholeFile(path).value_or(""));
}

}  // namespace NInventory
