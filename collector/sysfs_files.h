// Small readers of the attribute files in /sys and /proc, and of the folders that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collector/inventory_api.h"

namespace NInventory {

std::string JoinPath(const std::string& folder, const std::string& name);

// No attribute file of /sys or /proc comes near this size; a longer file is no attribute.
constexpr std::size_t kMaxFileBytes = 4 << 20;

// The file's bytes; empty when it cannot be opened or read (a sysfs attribute may refuse a
// read, for example the speed of a link that is down), when it is not a regular file (a FIFO
// or a device is never read, so it cannot block), or when it holds more than maxBytes. When
// openError is given, it receives the errno of a failed open, else 0.
INVENTORY_API std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes,
                                                       int* openError = nullptr);
// True for the errno of a file that exists but that this process may not read.
INVENTORY_API bool IsPermissionError(int error);
// The first line of the file with blanks trimmed, as it is; openError as for ReadWholeFile.
std::optional<std::string> ReadRawLine(const std::string& path, int* openError = nullptr);
// The first line as device text (trimmed, then sanitised); empty when the line is blank.
std::optional<std::string> ReadDeviceText(const std::string& path, int* openError = nullptr);
std::optional<std::uint64_t> ReadUnsigned(const std::string& path, int base = 10);
std::optional<std::int64_t> ReadSigned(const std::string& path);

// The whole text (blanks trimmed) as a number; "0x" is accepted for base 16.
std::optional<std::uint64_t> ParseUnsigned(const std::string& text, int base = 10);
std::optional<std::int64_t> ParseSigned(const std::string& text);
std::optional<double> ParseReal(const std::string& text);

// The names in a folder, "." and ".." left out, in natural order (cpu2 before cpu10); empty
// when the folder is absent.
std::vector<std::string> ListFolder(const std::string& path);
// The names as ListFolder gives them; nothing when the folder cannot be listed, so that an
// empty list says the folder holds nothing.
std::optional<std::vector<std::string>> ReadFolderNames(const std::string& path);
// True when root is a folder and nothing is at relative under it (no file, folder or link, nor
// the folders leading to it): a source that a mounted /sys or /proc lacks. Nothing is absent
// from a root that is not there, as a /sys left unmounted.
bool IsAbsent(const std::string& root, const std::string& relative);
// The last component of a symbolic link's target, such as the driver a device is bound to.
std::optional<std::string> LinkTargetName(const std::string& path);
// The whole target of a symbolic link, as it is.
std::optional<std::string> ReadLinkTarget(const std::string& path);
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
