// Small readers of the attribute files in /sys and /proc, and of the folders that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/inventory/inventory_api.h"

namespace NInventory {

std::string JoinPath(const std::string& folder, const std::string& name);

// The file's bytes, at most maxBytes of them; empty when it cannot be opened or read (a sysfs
// attribute may refuse a read, for example the speed of a link that is down).
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = 1 << 20);
// The first line of the file with blanks trimmed, as it is.
std::optional<std::string> ReadRawLine(const std::string& path);
// The first line as device text (trimmed, then sanitised); empty when the line is blank.
std::optional<std::string> ReadDeviceText(const std::string& path);
std::optional<std::uint64_t> ReadUnsigned(const std::string& path, int base = 10);
std::optional<std::int64_t> ReadSigned(const std::string& path);

// The whole text (blanks trimmed) as a number; "0x" is accepted for base 16.
std::optional<std::uint64_t> ParseUnsigned(const std::string& text, int base = 10);
std::optional<std::int64_t> ParseSigned(const std::string& text);
std::optional<double> ParseReal(const std::string& text);

// The names in a folder, "." and ".." left out, in natural order (cpu2 before cpu10); empty
// when the folder is absent.
std::vector<std::string> ListFolder(const std::string& path);
// The last component of a symbolic link's target, such as the driver a device is bound to.
std::optional<std::string> LinkTargetName(const std::string& path);
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

std::string TrimBlanks(const std::string& text);
std::vector<std::string> SplitWords(const std::string& text);
std::vector<std::string> SplitLines(const std::string& text);
// Natural order: runs of digits compare by their value.
INVENTORY_API bool NaturalLess(const std::string& a, const std::string& b);
// The number that ends a name ("cpu12" gives 12), if it ends in digits after the prefix.
std::optional<std::uint64_t> NumberAfterPrefix(const std::string& name, const std::string& prefix);

}  // namespace NInventory
