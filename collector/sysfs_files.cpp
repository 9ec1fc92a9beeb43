// Readers of attribute files: bounded reads, trimmed lines, numbers and sorted folder listings.
#include "collector/sysfs_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "collector/device_text.h"

namespace NInventory {
namespace {

// Reads small files and folders and turns their text into lines, words and numbers. File contents
// come in through one bounded reader; the line readers take the first line of that, and the number
// readers pass the line to the matching parser. Failure is returned as an empty optional and not
// thrown, and the caller can learn the cause of a failed open through an optional error pointer.
// Folder names are sorted so that numbers within them count by value, which gives collectors a
// steady order.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder leaves the name relative instead of putting it under "/".
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes, int* openError) {
  // Only a failed open sets this. Nothing returned with a 0 here means the file opened but was not
  // a regular file, failed while being read, or was longer than the cap.
  if (openError != nullptr) *openError = 0;
  // Opening a FIFO without O_NONBLOCK waits for a writer; the check below then refuses it.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (openError != nullptr) *openError = errno;
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  // Read straight into the text, sized by what the file says it holds (sysfs says 4096 for
  // every attribute) and grown while the file goes on.
  std::string content;
  const std::size_t stated = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  // The extra byte lets the end be seen without growing: a file of 10000 bytes gets 10001, and the
  // second read returns 0. The minimum of 4096 serves files that state a size of 0, as those of
  // /proc do.
  const std::size_t capacity = std::max<std::size_t>(std::min(stated, maxBytes) + 1, 4096);
  bool failed = false;
  std::size_t length = 0;
  content.resize(capacity);
  // One byte beyond the cap tells a file that is too long from one that just fits.
  while (length <= maxBytes) {
    // Within the loop length is at most maxBytes, so the new size is always larger than the old.
    // Without free room the read would ask for 0 bytes, and its 0 would pass for the end of the
    // file.
    if (length == content.size()) content.resize(std::min(content.size() * 2, maxBytes + 1));
    const ssize_t got = read(fd, &content[length], content.size() - length);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  content.resize(length);
  close(fd);
  // A file that is too long gives nothing rather than its beginning, so callers never parse a cut
  // text.
  if (failed || content.size() > maxBytes) return std::nullopt;
  return content;
}

bool IsPermissionError(int error) { return error == EACCES || error == EPERM; }

// The limit of 65536 bytes holds for the whole file, not for its first line. An empty file gives
// an empty string, which differs from the nothing of an unreadable one.
std::optional<std::string> ReadRawLine(const std::string& path, int* openError) {
  auto content = ReadWholeFile(path, 65536, openError);
  if (!content) return std::nullopt;
  const std::size_t end = content->find('\n');
  return TrimBlanks(content->substr(0, end));
}

std::optional<std::string> ReadDeviceText(const std::string& path, int* openError) {
  auto line = ReadRawLine(path, openError);
  // A blank line counts as no value here, so callers can fall back to another source as they do
  // for a missing file.
  if (!line || line->empty()) return std::nullopt;
  return SanitizeDeviceText(*line);
}

std::optional<std::uint64_t> ReadUnsigned(const std::string& path, int base) {
  auto line = ReadRawLine(path);
  if (!line) return std::nullopt;
  return ParseUnsigned(*line, base);
}

std::optional<std::int64_t> ReadSigned(const std::string& path) {
  auto line = ReadRawLine(path);
  if (!line) return std::nullopt;
  return ParseSigned(*line);
}

std::optional<std::uint64_t> ParseUnsigned(const std::string& text, int base) {
  std::string digits = TrimBlanks(text);
  if (base == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
  }
  // The sign is refused here because strtoull would accept "-1" and wrap it to the largest number.
  if (digits.empty() || digits[0] == '-' || digits[0] == '+') return std::nullopt;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(digits.c_str(), &end, base);
  // The whole text must be the number: "12 kB" stops at the blank and gives nothing.
  if (errno != 0 || *end != '\0') return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

// Unlike ParseUnsigned this takes a leading sign, so "-2" is read as such. A number beyond 64 bits
// gives nothing, not the nearest limit.
std::optional<std::int64_t> ParseSigned(const std::string& text) {
  const std::string digits = TrimBlanks(text);
  if (digits.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::optional<double> ParseReal(const std::string& text) {
  const std::string digits = TrimBlanks(text);
  if (digits.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

// A folder that cannot be opened looks like an empty one here; a caller that must tell them apart
// uses ReadFolderNames.
std::vector<std::string> ListFolder(const std::string& path) {
  return ReadFolderNames(path).value_or(std::vector<std::string>());
}

std::optional<std::vector<std::string>> ReadFolderNames(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return std::nullopt;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  // readdir gives names in no particular order, so they are sorted to make the result repeatable.
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

std::optional<std::string> ReadLinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t length = readlink(path.c_str(), target, sizeof target);
  // readlink cuts a long target without saying so and adds no NUL. A full buffer may therefore
  // hold a cut target and is refused; the longest accepted is 4095 bytes.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(length));
}

std::optional<std::string> LinkTargetName(const std::string& path) {
  const auto target = ReadLinkTarget(path);
  if (!target) return std::nullopt;
  // Slashes at the end go first, or the last part would be empty: "../../BAT0/" gives "BAT0". A
  // target of "/" alone gives nothing.
  std::string text = *target;
  while (!text.empty() && text.back() == '/') text.pop_back();
  const std::size_t slash = text.rfind('/');
  if (slash != std::string::npos) text = text.substr(slash + 1);
  if (text.empty()) return std::nullopt;
  return SanitizeDeviceText(text);
}

// stat follows links, so a link to a folder counts as a folder, as the entries of /sys/class
// usually are.
bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// True only when the root is there and the entry surely is not: a refused permission is not
// absence. lstat does not follow the link, so one whose target is gone still counts as present.
bool IsAbsent(const std::string& root, const std::string& relative) {
  struct stat status {};
  if (!IsFolder(root)) return false;
  return lstat(JoinPath(root, relative).c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool IsFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    // Blanks at the end of the text leave an empty range, which is not a word.
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// A newline ends a line instead of separating two: "a\n\nb\n" gives "a", an empty line and "b",
// with no empty line after the last.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Orders names with their runs of digits compared as numbers, without converting them, so no run
// is too long: "temp2" comes before "temp10" because one digit is fewer than two.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t iEnd = i, jEnd = j;
      while (iEnd < a.size() && IsDigit(a[iEnd])) ++iEnd;
      while (jEnd < b.size() && IsDigit(b[jEnd])) ++jEnd;
      // Leading zeros aside, the longer run of digits is the larger number.
      std::size_t iStart = i, jStart = j;
      while (iStart + 1 < iEnd && a[iStart] == '0') ++iStart;
      while (jStart + 1 < jEnd && b[jStart] == '0') ++jStart;
      const std::size_t iLength = iEnd - iStart, jLength = jEnd - jStart;
      if (iLength != jLength) return iLength < jLength;
      const int order = a.compare(iStart, iLength, b, jStart, jLength);
      if (order != 0) return order < 0;
      // Equal numbers with different zeros still need an order, or distinct names would count as
      // equal: "in1" comes before "in01".
      if (iEnd - i != jEnd - j) return iEnd - i < jEnd - j;
      i = iEnd;
      j = jEnd;
    } else {
      // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is signed.
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // One name is used up here, and the shorter goes first. Equal names give false, as std::sort
  // requires.
  return a.size() - i < b.size() - j;
}

std::optional<std::uint64_t> NumberAfterPrefix(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string rest = name.substr(prefix.size());
  // ParseUnsigned trims blanks, so the digits are checked first. "temp1" after "temp" gives 1,
  // while "temp" alone, "temp 1" and "temp1_input" give nothing.
  if (!std::all_of(rest.begin(), rest.end(), IsDigit)) return std::nullopt;
  return ParseUnsigned(rest);
}

}  // namespace NInventory
