// TPrivateDirectory: a fresh directory only this process may use, removed with its content.
#include "cli/private_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "file_rules/abandoned_files.h"

namespace NCimreport {

namespace {

constexpr char kStem[] = "cimreport-";

const int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What the signal handler needs, set before it is installed.
char directoryPath[PATH_MAX];
struct sigaction previousActions[std::size(cleanedSignals)];

// Only calls that are safe in a signal handler: the directory holds plain files only.
void RemoveDirectoryAndEnd(int signalNumber) {
  const int folder = open(directoryPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    alignas(dirent64) char entries[4096];
    for (;;) {
      const ssize_t count = getdents64(folder, entries, sizeof entries);
      if (count <= 0) break;
      for (ssize_t at = 0; at < count;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        const bool dots = entry->d_name[0] == '.' &&
                          (entry->d_name[1] == '\0' || (entry->d_name[1] == '.' && entry->d_name[2] == '\0'));
        if (!dots) unlinkat(folder, entry->d_name, 0);
        at += entry->d_reclen;
      }
    }
    close(folder);
  }
  rmdir(directoryPath);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// A run holds its directory locked while it lives: one of ours that is unlocked and not new was
// left by a run that was killed (SIGKILL, a power cut), with a whole copy of its report.
void RemoveAbandonedDirectories(const std::string& base) {
  const int folder = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  RemoveAbandonedFolders(folder, kStem);
  close(folder);
}

}  // namespace

TPrivateDirectory::TPrivateDirectory() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  RemoveAbandonedDirectories(base.string());
  std::string pattern = (base / (std::string(kStem) + "XXXXXX")).string();
  if (pattern.size() >= sizeof directoryPath) throw std::runtime_error("the temporary directory's name is too long");
  // mkdtemp makes it with mode 0700.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory in " + base.string() + ": " + std::strerror(errno));
  }
  path = pattern;
  // Locked for as long as this run lives (the descriptor ends with the process), so that no other
  // run takes it for abandoned.
  lock = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock >= 0) flock(lock, LOCK_EX | LOCK_NB);
  std::memcpy(directoryPath, path.c_str(), path.size() + 1);
  struct sigaction action {};
  action.sa_handler = RemoveDirectoryAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(cleanedSignals); ++i) {
    sigaction(cleanedSignals[i], nullptr, &previousActions[i]);
    // A signal that was ignored when the program started stays ignored.
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(cleanedSignals[i], &action, nullptr);
  }
}

TPrivateDirectory::~TPrivateDirectory() {
  for (std::size_t i = 0; i < std::size(cleanedSignals); ++i) sigaction(cleanedSignals[i], &previousActions[i], nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  if (lock >= 0) close(lock);
}

}  // namespace NCimreport
