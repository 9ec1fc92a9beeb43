// The reader of a namespace file's document: its classes, instances and associations.
#pragma once

#include <string>

#include "namespace_model/namespace_file_json.h"
#include "host/cim_objects.h"

namespace NCimreport::NNamespaceFile {

// The namespace a parsed document describes; throws TNamespaceFileError naming sourceName and
// the JSON pointer of the faulty item.
NORXNXA20::PCIMNamespace ReadNamespaceDocument(const TJson& document, const std::string& sourceName);

}  // namespace NCimreport::NNamespaceFile
