// The checks of a command line against the files it names, made before anything is read.
#include "cli/run_checks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/namespace_file.h"
#include "cli/namespace_list.h"

namespace NCimreport {

namespace {

// Whether two paths name one file: the same inode when both exist, else the same place once
// the existing part of each is resolved.
bool SameFile(const std::string& first, const std::string& second) {
  struct stat one {}, other {};
  if (stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
  }
  std::error_code error;
  const std::filesystem::path a = std::filesystem::weakly_canonical(std::filesystem::absolute(first, error), error);
  if (error) return false;
  const std::filesystem::path b = std::filesystem::weakly_canonical(std::filesystem::absolute(second, error), error);
  return !error && a == b;
}

// Every namespace file read, those of a folder too, --diff's two inventories as well. A folder
// that cannot be listed is reported when it is read.
std::vector<std::string> NamespaceFilesRead(const TOptions& options) {
  std::vector<std::string> arguments = options.namespaceFiles;
  if (options.Compares()) arguments.insert(arguments.end(), {options.diffOld, options.diffNew});
  std::vector<std::string> readFiles;
  for (const std::string& argument : arguments) {
    try {
      const std::vector<std::string> files = ExpandNamespaceArguments({argument});
      readFiles.insert(readFiles.end(), files.begin(), files.end());
    } catch (const TNamespaceFileError&) {
    }
  }
  return readFiles;
}

}  // namespace

void CheckCollectRoot(const TOptions& options) {
  if (options.collectRoot.empty()) return;
  struct stat status {};
  if (stat(options.collectRoot.c_str(), &status) != 0) {
    throw TUsageError("--root " + options.collectRoot + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(status.st_mode)) throw TUsageError("--root " + options.collectRoot + ": " + std::strerror(ENOTDIR));
}

void CheckSaveTarget(const TOptions& options) {
  const std::string& target = options.saveNamespaceFile;
  if (target.empty()) return;
  for (const std::string& read : NamespaceFilesRead(options)) {
    if (SameFile(target, read)) {
      throw TUsageError("--save-namespace " + target + " is the namespace file read; save to another file");
    }
  }
  if (options.WritesReport() && !options.ReportsToStandardOutput() && SameFile(target, options.ReportName() + ".txt")) {
    throw TUsageError("--save-namespace " + target + " is the report file; save to another file");
  }
}

void CheckReportTarget(const TOptions& options) {
  if (!options.WritesReport() || options.ReportsToStandardOutput()) return;
  const std::string report = options.ReportName() + ".txt";
  for (const std::string& read : NamespaceFilesRead(options)) {
    if (SameFile(report, read)) {
      throw TUsageError("the report " + report + " would replace the namespace file " + read +
                        "; name another with --output");
    }
  }
}

}  // namespace NCimreport
