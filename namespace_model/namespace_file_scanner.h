// The quick reading of a namespace file's JSON: a text that is plainly well formed is handed to
// the stream in one tight pass over its bytes. Whatever it does not take is read again by the
// checked parser, which places and names the fault.
#pragma once

#include <string>

#include "namespace_model/namespace_file_stream.h"

namespace NCimreport::NNamespaceFile {

// Hands the values of text to stream, as the checked parser would, and says whether the text is
// JSON it takes whole. It says false, at the first such byte, for a fault of the syntax and for
// what it leaves to the checked parser: a NUL byte (the text ends at the string's own NUL), a
// byte-order mark, a control or DEL character, ill-formed UTF-8 or a lone surrogate in a
// string, an integer past 64 bits, a real out of the range of a double.
bool ScanPlainJson(const std::string& text, TNamespaceFileStream& stream);

}  // namespace NCimreport::NNamespaceFile
