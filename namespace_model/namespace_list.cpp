// The namespaces a run reports: files and folders of namespace files, loaded and merged.
#include "namespace_model/namespace_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"

namespace NCimreport {

namespace {

bool IsNamespaceFileName(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::string extension = ".json";
  return name.size() > extension.size() && name.front() != '.' &&
         name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

// Whether the folder's entry file is a namespace to read: a regular file, or a link to one. A
// folder is passed over; anything else named "*.json" (a link that goes nowhere or in a loop, a
// pipe) is refused rather than letting a machine go missing without a word.
bool IsFolderNamespaceFile(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    const int error = errno;
    struct stat link {};
    if (error == ENOENT && lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      throw TNamespaceFileError(file + ": a link to a missing file");
    }
    throw TNamespaceFileError(file + ": cannot open file: " + std::strerror(error));
  }
  if (S_ISDIR(status.st_mode)) return false;
  if (!S_ISREG(status.st_mode)) throw TNamespaceFileError(file + ": not a regular file");
  return true;
}

std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> named;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (IsNamespaceFileName(entry->path())) {
      named.push_back((std::filesystem::path(folder) / entry->path().filename()).string());
    }
  }
  if (error) throw TNamespaceFileError(folder + ": cannot read the folder: " + error.message());
  // In name order, so that of two faulty entries the same one is told every time.
  std::sort(named.begin(), named.end());
  std::vector<std::string> files;
  for (const std::string& file : named) {
    if (IsFolderNamespaceFile(file)) files.push_back(file);
  }
  if (files.empty()) throw TNamespaceFileError(folder + ": no *.json namespace file in the folder");
  return files;
}

// Refuses a file named twice by two paths ("a.json", "./a.json", a link): it is one machine, not
// two. The same path twice is the merge's to refuse.
void CheckDistinctFiles(const std::vector<std::string>& files) {
  std::map<std::pair<dev_t, ino_t>, const std::string*> seen;
  for (const std::string& file : files) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) continue;  // reading it says why
    const auto [place, added] = seen.emplace(std::make_pair(status.st_dev, status.st_ino), &file);
    if (!added && *place->second != file) {
      throw TNamespaceFileError(file + ": the same file as " + *place->second + " is given twice");
    }
  }
}

}  // namespace

std::vector<std::string> ExpandNamespaceArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    std::error_code error;
    if (std::filesystem::is_directory(argument, error)) {
      const std::vector<std::string> inFolder = FolderFiles(argument);
      files.insert(files.end(), inFolder.begin(), inFolder.end());
    } else {
      files.push_back(argument);
    }
  }
  return files;
}

std::vector<std::string> ListNamespaceFiles(const std::vector<std::string>& arguments) {
  const std::vector<std::string> files = ExpandNamespaceArguments(arguments);
  CheckDistinctFiles(files);
  return files;
}

NORXNXA20::PCIMNamespace LoadNamespaces(const std::vector<std::string>& arguments) {
  const std::vector<std::string> files = ListNamespaceFiles(arguments);
  std::vector<TNamespaceSource> sources;
  for (const std::string& file : files) {
    sources.push_back({file, LoadNamespaceFile(file)});
  }
  return MergeNamespaces(sources);
}

}  // namespace NCimreport
