// Removing what a killed run left behind, and nothing else.
#include "writer/abandoned_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "writer/file_descriptor.h"

namespace {

// A leftover younger than this may belong to a run that has made it and not yet locked it.
constexpr time_t kAbandonedAfterSeconds = 60;
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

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
  // The listing gets a descriptor of its own, closed with it.
  const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* listing = fdopendir(listed);
  if (listing == nullptr) {
    close(listed);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    if (!IsRunName(entry->d_name, stem)) continue;
    const TFileDescriptor file(openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) continue;
    struct stat status {};
    if (fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) && IsAbandoned(file.Get())) {
      unlinkat(folder, entry->d_name, 0);
    }
  }
  closedir(listing);
}
