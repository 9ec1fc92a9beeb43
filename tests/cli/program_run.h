// Runs the built cimreport program as a user would, from a directory of the test's own.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct TProgramRun {
  int status;  // -1 when ended by a signal
  std::string out;
  std::string err;
};

// Runs program (default: the built cimreport) in directory, so that a default output lands
// there. before is shell text put in front of the command: variables ("TMPDIR=... ") or a pipe
// into it ("head -c 9 /dev/zero | "). The captured output goes to files outside directory.
inline TProgramRun RunProgram(const TTempDir& directory, const std::vector<std::string>& arguments,
                              const std::string& before = std::string(),
                              const std::string& program = CIMREPORT_BIN_DIR "/cimreport") {
  const std::string capture = directory.path.string() + ".out";
  std::string command = "cd " + ShellQuote(directory.path.string()) + " && " + before + ShellQuote(program);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  command += " >" + ShellQuote(capture + "1") + " 2>" + ShellQuote(capture + "2");
  const int raw = std::system(command.c_str());
  TProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(capture + "1"), ReadFile(capture + "2")};
  std::filesystem::remove(capture + "1");
  std::filesystem::remove(capture + "2");
  return run;
}

// The names in directory: a refused run leaves it as it was.
inline std::vector<std::string> Files(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
