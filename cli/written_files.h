// The line that tells the user which files a successful run wrote.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace NCimreport {

// "wrote /home/me/server.txt", or "wrote /home/me/host.json and /home/me/inventory.txt" when the
// namespace was saved too; each path whole, so that the user finds the file from anywhere. Empty
// with --quiet, and when nothing was written to a file (the report on standard output alone).
std::string WrittenFilesLine(const TOptions& options);

}  // namespace NCimreport
