// The JSON of a namespace file: pointers to its items, and positions of syntax errors.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace NCimreport::NNamespaceFile {

// The parser's type, for its parse and its exceptions.
using TJson = nlohmann::ordered_json;

std::string Quote(const std::string& text);

// A JSON pointer token: '~' and '/' escaped.
std::string Child(const std::string& pointer, const std::string& token);
std::string Child(const std::string& pointer, std::size_t index);

// "syntax error while parsing ..." without the library's prefix and its own position. The text
// quotes what was read, so bytes that are not printable ASCII are shown as \xNN.
std::string SyntaxFault(const std::string& what);

// "line:column" in text of the byte where the parser stopped.
std::string LineAndColumn(const std::string& text, std::size_t byte);

}  // namespace NCimreport::NNamespaceFile
