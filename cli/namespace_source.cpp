// Where the namespace of a run comes from.
#include "cli/namespace_source.h"

#include "cli/namespace_file.h"

namespace NCimreport {

NORXNXA20::PCIMNamespace ObtainNamespace(const TOptions& options) {
  if (options.namespaceFile.empty()) throw TUsageError("missing --namespace FILE");
  return LoadNamespaceFile(options.namespaceFile);
}

}  // namespace NCimreport
