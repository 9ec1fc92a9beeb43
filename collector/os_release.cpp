// Parsing of os-release assignments.
#include "collector/os_release.h"

#include <cctype>

#include "collector/sysfs_files.h"

namespace NInventory {
namespace {

// Reads os-release text into a map of keys and unquoted values. Each line is trimmed and split at
// its first "=", then the key is checked and the value unquoted. A line that fails a step is
// dropped alone, and a key assigned again takes its later value.
bool IsKeyCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The value after "=", or nothing when its quoting is not closed.
bool UnquoteValue(const std::string& raw, std::string& value) {
  value.clear();
  if (raw.empty()) return true;
  const char quote = raw[0];
  if (quote != '"' && quote != '\'') {
    value = raw;
    return true;
  }
  for (std::size_t at = 1; at < raw.size(); ++at) {
    const char c = raw[at];
    // The closing quote must be the last character, so "a"b is refused.
    if (c == quote) return at + 1 == raw.size();
    if (quote == '"' && c == '\\' && at + 1 < raw.size()) {
      const char next = raw[at + 1];
      // Before other characters the backslash stays: "a\$b" gives a$b, but "a\nb" keeps both
      // characters.
      if (next == '"' || next == '\\' || next == '$' || next == '`') {
        value += next;
        ++at;
        continue;
      }
    }
    value += c;
  }
  return false;
}

}  // namespace

std::map<std::string, std::string> ParseOsRelease(const std::string& text) {
  std::map<std::string, std::string> assignments;
  for (const std::string& rawLine : SplitLines(text)) {
    const std::string line = TrimBlanks(rawLine);
    const std::size_t equals = line.find('=');
    // An "=" at position 0 would leave an empty key, which the character check below would accept.
    if (line.empty() || line[0] == '#' || equals == std::string::npos || equals == 0) continue;
    const std::string key = line.substr(0, equals);
    bool validKey = true;
    for (char c : key) validKey = validKey && IsKeyCharacter(c);
    std::string value;
    if (validKey && UnquoteValue(line.substr(equals + 1), value)) assignments[key] = value;
  }
  return assignments;
}

}  // namespace NInventory
