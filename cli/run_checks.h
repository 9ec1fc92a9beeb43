// The checks of a command line against the files it names, made before anything is read.
#pragma once

#include "cli/command_line.h"

namespace NCimreport {

// --root must name a directory; throws TUsageError naming it.
void CheckCollectRoot(const TOptions& options);

// --save-namespace must name neither the namespace file read nor the report written; throws
// TUsageError.
void CheckSaveTarget(const TOptions& options);

// The report may not replace a namespace file read (one saved as "server.txt", say); throws
// TUsageError.
void CheckReportTarget(const TOptions& options);

}  // namespace NCimreport
