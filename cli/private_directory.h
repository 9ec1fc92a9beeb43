// TPrivateDirectory: a fresh directory only this process may use, removed with its content.
#pragma once

#include <string>

namespace NCimreport {

class TPrivateDirectory {
 public:
  TPrivateDirectory();  // throws std::runtime_error naming the reason
  ~TPrivateDirectory();
  TPrivateDirectory(const TPrivateDirectory&) = delete;
  TPrivateDirectory& operator=(const TPrivateDirectory&) = delete;

  const std::string& GetPath() const { return path; }

 private:
  std::string path;
};

}  // namespace NCimreport
