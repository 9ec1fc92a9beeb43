// Removing what a killed run left behind, and nothing else.
#include "file_rules/abandoned_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "file_rules/file_descriptor.h"

namespace {

// A leftover younger than this may belong to a run that has made it and not yet locked it.
constexpr time_t kAbandonedAfterSeconds = 60;
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Calls visit with each name in the open folder; the listing has a descriptor of its own.
void ForEachName(int folder, const std::function<void(const char*)>& visit) {
  const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* listing = fdopendir(listed);
  if (listing == nullptr) {
    close(listed);
    return;
  }
  while (const dirent* entry = readdir(listing)) visit(entry->d_name);
  closedir(listing);
}

// The run's leftovers in folder that are still there once opened with flags, each opened.
void ForEachLeftover(int folder, std::string_view stem, int flags, const std::function<void(const char*, int)>& visit) {
  ForEachName(folder, [&](const char* name) {
    if (!IsRunName(name, stem)) return;
    const TFileDescriptor leftover(openat(folder, name, flags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (leftover.IsOpen()) visit(name, leftover.Get());
  });
}

}  // namespace

bool IsAbandoned(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && status.st_uid == geteuid() &&
         status.st_mtim.tv_sec + kAbandonedAfterSeconds < time(nullptr) && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

bool IsRunName(std::string_view name, std::string_view stem) {
  if (name.size() != stem.size() + kRandomLength || name.substr(0, stem.size()) != stem) return false;
  return name.find_first_not_of(kRandomLetters, stem.size()) == std::string_view::npos;
}

void RemoveAbandonedFiles(int folder, std::string_view stem) {
  ForEachLeftover(folder, stem, 0, [&](const char* name, int file) {
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && IsAbandoned(file)) unlinkat(folder, name, 0);
  });
}

void RemoveAbandonedFolders(int folder, std::string_view stem) {
  ForEachLeftover(folder, stem, O_DIRECTORY, [&](const char* name, int leftover) {
    if (!IsAbandoned(leftover)) return;
    ForEachName(leftover, [&](const char* inside) {
      struct stat status {};
      if (fstatat(leftover, inside, &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(status.st_mode)) {
        unlinkat(leftover, inside, 0);
      }
    });
    unlinkat(folder, name, AT_REMOVEDIR);
  });
}
