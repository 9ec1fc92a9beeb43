// Writing a file whole or not at all: a temporary file beside it, synced, renamed over it.
#pragma once

#include <stdexcept>
#include <string>

namespace NCimreport {

// A file that could not be written; what() names it and gives the system's reason.
class TFileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces path with text, as TFileReplacement replaces a file: the links it follows, and the
// owner and mode the new file gets. A failure, a full disk or a killed process leave the previous
// file unchanged (at most a temporary ".path.XXXXXX" stays after a kill, which the next save of
// the same file removes). Throws TFileWriteError.
void WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace NCimreport
