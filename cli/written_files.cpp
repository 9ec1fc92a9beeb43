// The line that tells the user which files a successful run wrote.
#include "cli/written_files.h"

#include <filesystem>
#include <vector>

namespace NCimreport {

namespace {

// The path from the root; a path the system cannot resolve is shown as given.
std::string WholePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : whole.string();
}

}  // namespace

std::string WrittenFilesLine(const TOptions& options) {
  if (options.quiet) return std::string();
  std::vector<std::string> written;
  if (!options.saveNamespaceFile.empty()) written.push_back(WholePath(options.saveNamespaceFile));
  if (options.WritesReport() && !options.ReportsToStandardOutput()) {
    written.push_back(WholePath(options.ReportFile()));
  }
  if (written.empty()) return std::string();
  std::string line = "wrote " + written.front();
  if (written.size() > 1) line += " and " + written.back();
  return line;
}

}  // namespace NCimreport
