// Writing the report into a temporary file and replacing the report with it.
#include "writer/report_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any file the user creates
constexpr int kNameAttempts = 100;
constexpr std::size_t kSuffixLength = 6;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);  // with its slash: "" for the current directory, "/" for the root
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A temporary file younger than this may belong to a run that has created it and not yet locked it.
constexpr time_t kAbandonedAfterSeconds = 60;

// ".<name>.", or a short fixed stem when the name leaves no room for the random suffix.
std::string TemporaryStem(const std::string& target) {
  std::string stem = "." + NameOf(target) + ".";
  if (stem.size() + kSuffixLength > NAME_MAX) stem = ".cimreport.";
  return stem;
}

// "<dir>/<stem><random>".
std::string TemporaryName(const std::string& target, std::minstd_rand& random) {
  std::string name = DirectoryOf(target) + TemporaryStem(target);
  for (std::size_t i = 0; i < kSuffixLength; ++i) name += kAlphabet[random() % (sizeof kAlphabet - 1)];
  return name;
}

bool IsTemporaryName(std::string_view name, std::string_view stem) {
  if (name.size() != stem.size() + kSuffixLength || name.substr(0, stem.size()) != stem) return false;
  return name.find_first_not_of(std::string_view(kAlphabet, sizeof kAlphabet - 1), stem.size()) == std::string_view::npos;
}

// A writer holds a lock on its temporary file until the file is published or kept as the partial
// report. One that is unlocked, ours and not new was left by a run that was killed: it is removed.
// Anything else (another run's file, another user's, what cannot be opened) is left alone.
void RemoveAbandonedTemporaries(const std::string& target) {
  const std::string directoryPath = DirectoryOf(target);
  const int directory = open(directoryPath.empty() ? "." : directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  DIR* listing = fdopendir(directory);
  if (listing == nullptr) {
    close(directory);
    return;
  }
  const std::string stem = TemporaryStem(target);
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryName(entry->d_name, stem)) continue;
    const int file = openat(directory, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        status.st_mtim.tv_sec + kAbandonedAfterSeconds < now && flock(file, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(directory, entry->d_name, 0);
    }
    close(file);
  }
  closedir(listing);
}

// The file a symbolic link names, so that a linked report is replaced where it lives; the link
// itself when it names nothing.
std::string ResolveLink(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target(resolved);
  std::free(resolved);
  return target;
}

void SyncDirectory(const std::string& file) {
  const std::string directory = DirectoryOf(file);
  const int handle = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  fsync(handle);  // the rename reaches the disk too; a file system that cannot is no failure
  close(handle);
}

}  // namespace

TReportFile::~TReportFile() { KeepPartial(); }

int TReportFile::Fail(int error) { return Fail(error, std::strerror(error)); }

int TReportFile::Fail(int error, const char* text) {
  reason = text;
  return error;
}

int TReportFile::Open(const std::string& path) {
  KeepPartial();
  reportPath = path;
  targetPath = path;
  reason.clear();

  struct stat existing {};
  bool replaces = false;
  if (lstat(path.c_str(), &existing) == 0) {
    if (S_ISLNK(existing.st_mode)) {
      targetPath = ResolveLink(path);
      replaces = stat(targetPath.c_str(), &existing) == 0;
    } else {
      replaces = true;
    }
  } else if (errno != ENOENT) {
    return Fail(errno);
  }
  if (replaces) {
    if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    // A device or a pipe is never replaced by a plain file.
    if (!S_ISREG(existing.st_mode)) return Fail(EINVAL, "not a regular file");
    // A report the user may not write is not replaced either, though the directory would allow it.
    if (faccessat(AT_FDCWD, targetPath.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
  }

  RemoveAbandonedTemporaries(targetPath);
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long long>(getpid()) << 16)));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = TemporaryName(targetPath, random);
    descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor >= 0) {
      temporaryPath = std::move(candidate);
      flock(descriptor, LOCK_EX | LOCK_NB);  // a file system without locks only loses the clean-up
      break;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  if (descriptor < 0) return Fail(EEXIST);
  // A report that root replaces keeps its owner, who can then replace it again.
  if (replaces && fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
    // A user who may not give a file away becomes its owner: no failure.
  }
  if (replaces && fchmod(descriptor, existing.st_mode & 07777) != 0) {
    const int error = errno;
    Close();
    unlink(temporaryPath.c_str());
    temporaryPath.clear();
    return Fail(error);
  }
  return 0;
}

int TReportFile::Write(const char* data, std::size_t size) {
  if (descriptor < 0) return 0;
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int TReportFile::Publish() {
  if (descriptor < 0) return 0;
  if (fsync(descriptor) != 0) {
    const int error = errno;
    KeepPartial();
    return Fail(error);
  }
  // Renamed while still open, and so locked: no other run takes it for abandoned meanwhile.
  if (rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
    const int error = errno;
    KeepPartial();
    return Fail(error);
  }
  temporaryPath.clear();
  Close();
  SyncDirectory(targetPath);
  return 0;
}

void TReportFile::KeepPartial() noexcept {
  if (!temporaryPath.empty()) {
    if (rename(temporaryPath.c_str(), PartialPath().c_str()) != 0) unlink(temporaryPath.c_str());
    temporaryPath.clear();
  }
  Close();
}

void TReportFile::Close() noexcept {
  if (descriptor < 0) return;
  close(descriptor);
  descriptor = -1;
}
