// Reads a namespace file into a namespace, with one-line errors that say where and what.
#include "cli/namespace_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/namespace_file_json.h"
#include "cli/namespace_file_reader.h"

namespace NCimreport {

using NNamespaceFile::LineAndColumn;
using NNamespaceFile::SyntaxFault;
using NNamespaceFile::TJson;

NORXNXA20::PCIMNamespace ParseNamespaceText(const std::string& text, const std::string& sourceName) {
  TJson document;
  try {
    document = TJson::parse(text);
  } catch (const TJson::parse_error& error) {
    throw TNamespaceFileError(sourceName + ":" + LineAndColumn(text, error.byte) + ": not valid JSON: " +
                              SyntaxFault(error.what()));
  } catch (const TJson::exception& error) {
    // A number too large for a double ("1e400") is refused by the parser with no position.
    throw TNamespaceFileError(sourceName + ": not valid JSON: " + SyntaxFault(error.what()));
  }
  return NNamespaceFile::ReadNamespaceDocument(document, sourceName);
}

NORXNXA20::PCIMNamespace LoadNamespaceFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw TNamespaceFileError(path + ": cannot open file: " + std::strerror(errno));
  std::string text;
  char buffer[65536];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) throw TNamespaceFileError(path + ": cannot read file: " + std::strerror(errno));
  return ParseNamespaceText(text, path);
}

}  // namespace NCimreport
