// TOtherUser: a user of the system made for one test and removed after it, who plants the files
// that another user would. Only root can make one.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

class TOtherUser {
 public:
  TOtherUser() : name("cimreport-t" + std::to_string(getpid())) {
    const std::string command = "useradd --system --no-create-home --no-user-group --gid nogroup "
                                "--shell /usr/sbin/nologin " + name + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("useradd " + name + " failed");
    const passwd* entry = getpwnam(name.c_str());
    if (entry == nullptr) throw std::runtime_error("user " + name + " is not known after useradd");
    uid = entry->pw_uid;
    gid = entry->pw_gid;
  }
  ~TOtherUser() { [[maybe_unused]] const int ignored = std::system(("userdel " + name + " 2>/dev/null").c_str()); }
  TOtherUser(const TOtherUser&) = delete;
  TOtherUser& operator=(const TOtherUser&) = delete;

  // Runs action as this user in a child process; true when it returned true there.
  bool Run(const std::function<bool()>& action) const {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      const bool done = setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && action();
      _exit(done ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};
