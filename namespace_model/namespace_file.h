// The namespace file: a CIM namespace as JSON (docs/namespace-format.md), read and written.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "host/cim_objects.h"

namespace NCimreport {

// A namespace file that cannot be read. what() names the file, the place (line:column of a
// syntax error, or the JSON pointer of the faulty item) and the fault, with the file's names as
// they are: shown through NCoreText::ShowControls, as every message is, it is one line.
class TNamespaceFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest namespace file read: far above any machine's namespace (a few MiB), and small
// enough that an endless source (/dev/zero, a runaway pipe) is refused within seconds.
constexpr std::size_t maxNamespaceFileBytes = std::size_t{256} << 20;

// Reads the file (or pipe) at path, of at most maxNamespaceFileBytes; throws TNamespaceFileError.
NORXNXA20::PCIMNamespace LoadNamespaceFile(const std::string& path);
// Reads namespace text; sourceName stands for the file in messages.
NORXNXA20::PCIMNamespace ParseNamespaceText(const std::string& text, const std::string& sourceName);

// The namespace in the file format. Instances get the ids "<class>#<n>" (n counts from 1 in
// each class). The interface lists no class qualifiers, so of those only "Description" and
// "DisplayName" are written. Throws std::runtime_error for an association whose end is not an
// instance of the namespace.
std::string FormatNamespaceText(const NORXNXA20::ICIMNamespace& cimNamespace);

}  // namespace NCimreport
