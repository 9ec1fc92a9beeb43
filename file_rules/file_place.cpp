// Finding a file's place without following a link that another user planted in a shared folder.
#include "file_rules/file_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;
constexpr char kLinkRefused[] = "a link another user made in a shared folder is not followed";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class TWalk {
 public:
  explicit TWalk(std::string& failure) : reason(failure) {}

  int Fail(int error, const char* text = nullptr) {
    reason = text != nullptr ? text : std::strerror(error);
    return error;
  }

  // The folder that path names from the folder from (AT_FDCWD: the current one).
  int OpenFolder(int from, const std::string& path, TFileDescriptor& folder) {
    TFileDescriptor current(!path.empty() && path[0] == '/' ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                            : from == AT_FDCWD              ? open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                                            : fcntl(from, F_DUPFD_CLOEXEC, 0));
    if (!current.IsOpen()) return Fail(errno);
    for (std::size_t start = 0; start <= path.size();) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string component = path.substr(start, end - start);
      start = end + 1;
      if (component.empty() || component == ".") continue;
      TFileDescriptor entry(openat(current.Get(), component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (!entry.IsOpen()) return Fail(errno);
      struct stat status {};
      if (fstat(entry.Get(), &status) != 0) return Fail(errno);
      if (S_ISLNK(status.st_mode)) {
        std::string target;
        if (const int error = ReadLink(current.Get(), entry.Get(), status, target)) return error;
        TFileDescriptor next;
        if (const int error = OpenFolder(current.Get(), target, next)) return error;
        current = std::move(next);
      } else if (S_ISDIR(status.st_mode)) {
        current = std::move(entry);
      } else {
        return Fail(ENOTDIR);
      }
    }
    folder = std::move(current);
    return 0;
  }

  // Whether FollowLinks met a link as the last component.
  bool Followed() const { return followed; }

  // Follows the links that place's name is, as far as they lead.
  int FollowLinks(TFilePlace& place) {
    for (;;) {
      TFileDescriptor entry(openat(place.folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (!entry.IsOpen()) return errno == ENOENT ? 0 : Fail(errno);
      struct stat status {};
      if (fstat(entry.Get(), &status) != 0) return Fail(errno);
      if (!S_ISLNK(status.st_mode)) {
        place.exists = true;
        return 0;
      }
      std::string target;
      if (const int error = ReadLink(place.folder.Get(), entry.Get(), status, target)) return error;
      const std::string name = NameOf(target);
      if (name.empty() || name == "." || name == "..") return Fail(EISDIR);
      TFileDescriptor folder;
      followed = true;
      if (const int error = OpenFolder(place.folder.Get(), DirectoryOf(target), folder)) {
        return error == ENOENT ? 0 : error;  // a link into a folder that is not there leads to nothing
      }
      place.path = target[0] == '/' ? target : DirectoryOf(place.path) + target;
      place.folder = std::move(folder);
      place.name = name;
    }
  }

 private:
  // The text of the link entry in folder, when the link may be followed.
  int ReadLink(int folder, int entry, const struct stat& link, std::string& target) {
    if (--linksLeft < 0) return Fail(ELOOP);
    struct stat folderStatus {};
    if (fstat(folder, &folderStatus) != 0) return Fail(errno);
    const bool shared = (folderStatus.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    if (shared && link.st_uid != geteuid() && link.st_uid != folderStatus.st_uid) return Fail(EACCES, kLinkRefused);
    char text[PATH_MAX];
    const ssize_t length = readlinkat(entry, "", text, sizeof text);
    if (length < 0) return Fail(errno);
    if (static_cast<std::size_t>(length) == sizeof text) return Fail(ENAMETOOLONG);
    target.assign(text, static_cast<std::size_t>(length));
    if (target.empty()) return Fail(ENOENT);
    return 0;
  }

  std::string& reason;
  int linksLeft = kMostLinks;
  bool followed = false;
};

}  // namespace

int FindFilePlace(const std::string& path, TFilePlace& place, std::string& reason) {
  TWalk walk(reason);
  const std::string name = NameOf(path);
  if (name.empty() || name == "." || name == "..") return walk.Fail(EISDIR);
  TFilePlace found;
  if (const int error = walk.OpenFolder(AT_FDCWD, DirectoryOf(path), found.folder)) return error;
  found.name = name;
  found.path = path;
  TFilePlace first{TFileDescriptor(fcntl(found.folder.Get(), F_DUPFD_CLOEXEC, 0)), found.name, found.path, false};
  if (!first.folder.IsOpen()) return walk.Fail(errno);
  if (const int error = walk.FollowLinks(found)) return error;
  // Links that lead to nothing: the first of them is replaced, where it was named.
  place = found.exists || !walk.Followed() ? std::move(found) : std::move(first);
  // Listing the folder and syncing it need it open for reading; a folder the caller may write but
  // not read is still written, without them.
  TFileDescriptor readable(openat(place.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.IsOpen()) place.folder = std::move(readable);
  return 0;
}
