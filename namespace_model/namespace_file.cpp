// Reads a namespace file into a namespace, with one-line errors that say where and what.
#include "namespace_model/namespace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "namespace_model/namespace_file_json.h"
#include "namespace_model/namespace_file_readings.h"
#include "namespace_model/namespace_file_scanner.h"
#include "namespace_model/namespace_file_stream.h"

namespace NCimreport {

using NNamespaceFile::LineAndColumn;
using NNamespaceFile::Quote;
using NNamespaceFile::SyntaxFault;
using NNamespaceFile::TJson;

namespace {

// Walks the text for the parser and keeps count of the bytes it has read, so that a member
// given twice can be placed.
class TCountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TCountingIterator(const char* at, const char* begin, std::size_t* read) : current(at), start(begin), count(read) {}
  reference operator*() const { return *current; }
  TCountingIterator& operator++() {
    ++current;
    *count = static_cast<std::size_t>(current - start);
    return *this;
  }
  TCountingIterator operator++(int) {
    TCountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TCountingIterator& other) const { return current == other.current; }
  bool operator!=(const TCountingIterator& other) const { return current != other.current; }

 private:
  const char* current;
  const char* start;
  std::size_t* count;
};

// Where the name that ends just before end starts: the '"' before it that no backslash escapes.
std::size_t OpeningQuote(const std::string& text, std::size_t end) {
  std::size_t at = end >= 2 ? end - 2 : 0;  // text[end - 1] is the closing quote
  while (at > 0) {
    if (text[at] == '"') {
      std::size_t backslashes = 0;
      while (at > backslashes && text[at - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) break;
    }
    --at;
  }
  return at;
}

}  // namespace

namespace NNamespaceFile {

NORXNXA20::PCIMNamespace ParsePlainNamespaceText(const std::string& text, const std::string& sourceName) {
  TNamespaceFileStream stream(sourceName, nullptr);
  if (!ScanPlainJson(text, stream) || stream.Repeated()) return nullptr;
  try {
    return stream.Finish();
  } catch (const TNamespaceFileError&) {
    return nullptr;  // told by the checked reading, in the order of its faults
  }
}

NORXNXA20::PCIMNamespace ParseCheckedNamespaceText(const std::string& text, const std::string& sourceName) {
  // The file's name as it is: the message is escaped, once, where it is shown.
  const std::string& shownSource = sourceName;
  // The parser takes a NUL byte for the end of the text; anywhere it is a fault of the file.
  const std::size_t firstNul = text.find('\0');
  const auto nulFault = [&] {
    return TNamespaceFileError(shownSource + ":" + LineAndColumn(text, firstNul + 1) + ": not valid JSON: a NUL byte");
  };
  std::size_t read = 0;
  NNamespaceFile::TNamespaceFileStream stream(sourceName, &read);
  const char* begin = text.data();
  try {
    TJson::sax_parse(TCountingIterator(begin, begin, &read), TCountingIterator(begin + text.size(), begin, &read),
                     &stream);
  } catch (const TJson::parse_error& error) {
    if (firstNul != std::string::npos && error.byte > firstNul) throw nulFault();
    throw TNamespaceFileError(shownSource + ":" + LineAndColumn(text, error.byte) +
                              ": not valid JSON: " + SyntaxFault(error.what()));
  } catch (const TJson::exception& error) {
    // A number too large for a double ("1e400") is refused by the parser with no position.
    throw TNamespaceFileError(shownSource + ": not valid JSON: " + SyntaxFault(error.what()));
  }
  if (const auto& repeated = stream.Repeated()) {
    throw TNamespaceFileError(sourceName + ":" + LineAndColumn(text, OpeningQuote(text, repeated->bytesRead) + 1) +
                              ": member " + Quote(repeated->name) + " is given twice");
  }
  if (firstNul != std::string::npos) throw nulFault();
  return stream.Finish();
}

}  // namespace NNamespaceFile

NORXNXA20::PCIMNamespace ParseNamespaceText(const std::string& text, const std::string& sourceName) {
  if (NORXNXA20::PCIMNamespace plain = NNamespaceFile::ParsePlainNamespaceText(text, sourceName)) return plain;
  return NNamespaceFile::ParseCheckedNamespaceText(text, sourceName);
}

NORXNXA20::PCIMNamespace LoadNamespaceFile(const std::string& path) {
  const std::string& shown = path;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw TNamespaceFileError(shown + ": cannot open file: " + std::strerror(errno));
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))) {
    close(descriptor);
    throw TNamespaceFileError(shown + ": not a regular file or a pipe");
  }
  const std::string tooLarge =
      shown + ": larger than " + std::to_string(maxNamespaceFileBytes >> 20) + " MiB, the most a namespace file may hold";
  if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > maxNamespaceFileBytes) {
    close(descriptor);
    throw TNamespaceFileError(tooLarge);
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error = errno;
      close(descriptor);
      throw TNamespaceFileError(shown + ": cannot read file: " + std::strerror(error));
    }
    if (count == 0) break;
    if (text.size() + static_cast<std::size_t>(count) > maxNamespaceFileBytes) {
      close(descriptor);
      throw TNamespaceFileError(tooLarge);
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(descriptor);
  return ParseNamespaceText(text, path);
}

}  // namespace NCimreport
