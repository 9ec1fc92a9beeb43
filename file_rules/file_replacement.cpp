// Replacing a file whole, relative to a held descriptor of its folder.
#include "file_rules/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>

#include "file_rules/abandoned_files.h"

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any file the user creates
constexpr int kNameAttempts = 100;
constexpr std::size_t kRandomLength = 6;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ".<name>.", or a short fixed stem when the name leaves no room for the random part.
std::string TemporaryStem(const std::string& name) {
  std::string stem = "." + name + ".";
  if (stem.size() + kRandomLength > NAME_MAX) stem = ".cimreport.";
  return stem;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether the owner of file could have put it in folder without the caller: the folder is written
// by its owner alone, or the file is the caller's or the folder owner's. In a folder others may
// write, a file of more than one name may be another's link to it, so it is not taken for theirs.
bool KeepsItsOwner(const struct stat& file, const struct stat& folder) {
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return (file.st_uid == geteuid() || file.st_uid == folder.st_uid) && file.st_nlink == 1;
}

}  // namespace

int TFileReplacement::Fail(int error) { return Fail(error, std::strerror(error)); }

int TFileReplacement::Fail(int error, const char* text) {
  reason = text;
  return error;
}

int TFileReplacement::Open(const std::string& path) {
  Abandon();
  reason.clear();
  place = TFilePlace();
  if (const int error = FindFilePlace(path, place, reason)) return error;

  struct stat existing {};
  if (place.exists) {
    if (fstatat(place.folder.Get(), place.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) return Fail(errno);
    if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    // A device or a pipe is never replaced by a plain file.
    if (!S_ISREG(existing.st_mode)) return Fail(EINVAL, "not a regular file");
    // A file the user may not write is not replaced either, though the folder would allow it.
    if (faccessat(place.folder.Get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
  }
  RemoveAbandonedFiles(place.folder.Get(), TemporaryStem(place.name));
  if (const int error = CreateTemporary()) return error;
  owner = geteuid();

  struct stat folder {};
  if (!place.exists || fstat(place.folder.Get(), &folder) != 0 || !KeepsItsOwner(existing, folder)) return 0;
  if (fchown(descriptor.Get(), existing.st_uid, existing.st_gid) == 0) {
    owner = existing.st_uid;
  }  // else a user who may not give a file away becomes its owner: no failure
  if (fchmod(descriptor.Get(), existing.st_mode & 07777) != 0) {
    const int error = errno;
    Abandon();
    return Fail(error);
  }
  return 0;
}

int TFileReplacement::CreateTemporary() {
  const std::string stem = TemporaryStem(place.name);
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long long>(getpid()) << 16)));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = stem;
    for (std::size_t i = 0; i < kRandomLength; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    descriptor = TFileDescriptor(
        openat(place.folder.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (descriptor.IsOpen()) {
      flock(descriptor.Get(), LOCK_EX | LOCK_NB);  // a file system without locks only loses the clean-up
      temporaryPath = DirectoryOf(place.path) + name;
      temporaryName = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  return Fail(EEXIST);
}

int TFileReplacement::Write(const char* data, std::size_t size) {
  if (!descriptor.IsOpen()) return 0;
  while (size > 0) {
    const ssize_t written = write(descriptor.Get(), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int TFileReplacement::Publish() {
  if (!descriptor.IsOpen()) return 0;
  if (fsync(descriptor.Get()) != 0) return Fail(errno);
  // Renamed while still open, and so locked: no other run takes it for abandoned meanwhile.
  if (renameat(place.folder.Get(), temporaryName.c_str(), place.folder.Get(), place.name.c_str()) != 0) {
    return Fail(errno);
  }
  temporaryName.clear();
  temporaryPath.clear();
  descriptor.Reset();
  fsync(place.folder.Get());  // the rename reaches the disk too; a file system that cannot is no failure
  return 0;
}

bool TFileReplacement::KeepAs(const std::string& suffix) noexcept {
  if (!descriptor.IsOpen()) return false;
  descriptor.Reset();
  const std::string kept = place.name + suffix;
  const bool renamed = renameat(place.folder.Get(), temporaryName.c_str(), place.folder.Get(), kept.c_str()) == 0;
  if (!renamed) unlinkat(place.folder.Get(), temporaryName.c_str(), 0);
  temporaryName.clear();
  temporaryPath.clear();
  return renamed;
}

void TFileReplacement::Abandon() noexcept {
  if (!descriptor.IsOpen()) return;
  descriptor.Reset();
  unlinkat(place.folder.Get(), temporaryName.c_str(), 0);
  temporaryName.clear();
  temporaryPath.clear();
}

void TFileReplacement::RemoveBeside(const std::string& suffix) noexcept {
  if (!place.folder.IsOpen() || descriptor.IsOpen()) return;
  const std::string name = place.name + suffix;
  struct stat status {};
  if (fstatat(place.folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
      status.st_uid == owner) {
    unlinkat(place.folder.Get(), name.c_str(), 0);
  }
}
