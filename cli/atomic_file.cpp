// Writing a file whole or not at all: a temporary file beside it, synced, renamed over it.
#include "cli/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace NCimreport {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw TFileWriteError("cannot " + what + " " + path + ": " + std::strerror(error));
}

// The process's umask, read without changing it for longer than the two calls.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& text) {
  const std::string::size_type slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = directory + "." + leaf + ".XXXXXX";

  struct stat existing {};
  const bool replaces = stat(path.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) Fail("write", path, EISDIR);
  const mode_t mode = replaces ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());

  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) Fail("write", path, errno);
  int error = 0;
  // A file that root replaces keeps its owner, who can then replace it again.
  if (replaces && fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
    // A user who may not give a file away becomes its owner: no failure.
  }
  if (fchmod(descriptor, mode) != 0) error = errno;
  for (std::size_t written = 0; error == 0 && written < text.size();) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0) {
      if (errno != EINTR) error = errno;
    } else {
      written += static_cast<std::size_t>(count);
    }
  }
  if (error == 0 && fsync(descriptor) != 0) error = errno;
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    Fail("write", path, error);
  }
  // The rename itself reaches the disk with the directory; the file is whole either way.
  const int folder = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace NCimreport
