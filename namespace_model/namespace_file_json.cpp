// The JSON of a namespace file: pointers to its items, and positions of syntax errors.
#include "namespace_model/namespace_file_json.h"

namespace NCimreport::NNamespaceFile {

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string Child(const std::string& pointer, const std::string& token) {
  std::string child = pointer + "/";
  for (char c : token) {
    if (c == '~') {
      child += "~0";
    } else if (c == '/') {
      child += "~1";
    } else {
      child += c;
    }
  }
  return child;
}

std::string Child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

std::string SyntaxFault(const std::string& what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: FAULT", or for the other
  // kinds "[json.exception.out_of_range.406] FAULT"; both separators are two characters.
  std::string::size_type start = what.find("parse error");
  start = start != std::string::npos ? what.find(": ", start) : what.find("] ");
  // The bytes the parser quotes stay as they are: the message is escaped where it is shown.
  return start == std::string::npos ? what : what.substr(start + 2);
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  // The parser counts the bytes it read, so the faulty byte is the last of them.
  std::size_t offset = byte == 0 ? 0 : byte - 1;
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

}  // namespace NCimreport::NNamespaceFile
