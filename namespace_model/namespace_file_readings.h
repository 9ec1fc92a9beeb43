// The two readings of a namespace text behind ParseNamespaceText: the quick one for a text that
// is plainly well formed, and the checked one, which places and names every fault. Both give the
// same namespace for every text that the quick one takes.
#pragma once

#include <string>

#include "host/cim_objects.h"

namespace NCimreport::NNamespaceFile {

// The namespace, or nullptr where the text is not plain JSON or its content has a fault: the
// checked reading then says what.
NORXNXA20::PCIMNamespace ParsePlainNamespaceText(const std::string& text, const std::string& sourceName);
// The namespace, or TNamespaceFileError for the first fault.
NORXNXA20::PCIMNamespace ParseCheckedNamespaceText(const std::string& text, const std::string& sourceName);

}  // namespace NCimreport::NNamespaceFile
