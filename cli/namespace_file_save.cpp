// Saving a namespace file: whole or not at all.
#include "cli/namespace_file_save.h"

#include "cli/atomic_file.h"
#include "namespace_model/namespace_file.h"

namespace NCimreport {

void SaveNamespaceFile(const NORXNXA20::ICIMNamespace& cimNamespace, const std::string& path) {
  WriteFileAtomically(path, FormatNamespaceText(cimNamespace));
}

}  // namespace NCimreport
