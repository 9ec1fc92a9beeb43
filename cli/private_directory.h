// TPrivateDirectory: a fresh directory only this process may use, removed with its content.
#pragma once

#include <string>

namespace NCimreport {

// Removed when the object goes, and also when the process is ended by SIGINT, SIGTERM, SIGHUP or
// SIGPIPE (a reader of standard output that went away) while it lives: the signal then takes its
// usual course. One at a time per process. It is locked while it lives; one that a killed run
// left ("cimreport-XXXXXX" in the temporary folder, unlocked, the caller's and unchanged for a
// minute) is removed when the next one is made.
class TPrivateDirectory {
 public:
  TPrivateDirectory();  // throws std::runtime_error naming the reason
  ~TPrivateDirectory();
  TPrivateDirectory(const TPrivateDirectory&) = delete;
  TPrivateDirectory& operator=(const TPrivateDirectory&) = delete;

  const std::string& GetPath() const { return path; }

 private:
  std::string path;
  int lock = -1;  // the directory, held locked
};

}  // namespace NCimreport
