// The checks of a command line against the files it names, made before anything is read.
#include "cli/run_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_list.h"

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

// Every file the namespace arguments name, those of a folder too. A folder that cannot be listed
// is reported when it is read.
std::vector<std::string> FilesRead(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    try {
      const std::vector<std::string> inArgument = ExpandNamespaceArguments({argument});
      files.insert(files.end(), inArgument.begin(), inArgument.end());
    } catch (const TNamespaceFileError&) {
    }
  }
  return files;
}

}  // namespace

void CheckCollectRoot(const TOptions& options) {
  if (options.collectRoot.empty()) return;
  struct stat status {};
  if (stat(options.collectRoot.c_str(), &status) != 0) {
    throw TUsageError("--root " + options.collectRoot + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(status.st_mode)) throw TUsageError("--root " + options.collectRoot + ": " + std::strerror(ENOTDIR));
  // A folder without any of the folders a Linux tree has would be reported as an empty machine
  // called "localhost".
  for (const char* folder : {"sys", "proc", "etc"}) {
    struct stat inside {};
    const std::string path = options.collectRoot + "/" + folder;
    if (stat(path.c_str(), &inside) == 0 && S_ISDIR(inside.st_mode)) return;
  }
  if (access(options.collectRoot.c_str(), R_OK | X_OK) != 0) {
    throw TUsageError("--root " + options.collectRoot + ": " + std::strerror(errno));
  }
  throw TUsageError("--root " + options.collectRoot + ": no Linux tree: none of the folders sys, proc and etc is in it");
}

void CheckSaveTarget(const TOptions& options) {
  const std::string& target = options.saveNamespaceFile;
  if (target.empty()) return;
  for (const std::string& read : FilesRead(options.namespaceFiles)) {
    if (SameFile(target, read)) {
      throw TUsageError("--save-namespace " + target + " is the namespace file read; save to another file");
    }
  }
  if (options.WritesReport() && !options.ReportsToStandardOutput() && SameFile(target, options.ReportFile())) {
    throw TUsageError("--save-namespace " + target + " is the report file; save to another file");
  }
}

void CheckReportTarget(const TOptions& options) {
  if (!options.WritesReport() || options.ReportsToStandardOutput()) return;
  const std::string report = options.ReportFile();
  for (const std::string& read : FilesRead(options.namespaceFiles)) {
    if (SameFile(report, read)) {
      throw TUsageError("the report " + report + " is the namespace file read; name another report with -o");
    }
  }
  if (!options.Compares()) return;
  for (const std::string& compared : FilesRead({options.diffOld, options.diffNew})) {
    if (SameFile(report, compared)) {
      throw TUsageError("the report " + report + " is a namespace file compared; name another report with -o");
    }
  }
}

}  // namespace NCimreport
