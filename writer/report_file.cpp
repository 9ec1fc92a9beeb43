// Writing the report into a temporary file and replacing the report with it.
#include "writer/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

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

// "<dir>/.<name>.<random>", or a short fixed stem when the name leaves no room for it.
std::string TemporaryName(const std::string& target, std::minstd_rand& random) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string stem = "." + NameOf(target) + ".";
  if (stem.size() + kSuffixLength > NAME_MAX) stem = ".cimreport.";
  std::string name = DirectoryOf(target) + stem;
  for (std::size_t i = 0; i < kSuffixLength; ++i) name += kAlphabet[random() % (sizeof kAlphabet - 1)];
  return name;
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

  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long long>(getpid()) << 16)));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = TemporaryName(targetPath, random);
    descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor >= 0) {
      temporaryPath = std::move(candidate);
      break;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  if (descriptor < 0) return Fail(EEXIST);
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
  Close();
  if (rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
    const int error = errno;
    KeepPartial();
    return Fail(error);
  }
  temporaryPath.clear();
  SyncDirectory(targetPath);
  return 0;
}

void TReportFile::KeepPartial() noexcept {
  Close();
  if (temporaryPath.empty()) return;
  if (rename(temporaryPath.c_str(), PartialPath().c_str()) != 0) unlink(temporaryPath.c_str());
  temporaryPath.clear();
}

void TReportFile::Close() noexcept {
  if (descriptor < 0) return;
  close(descriptor);
  descriptor = -1;
}
