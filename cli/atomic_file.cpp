// Writing a file whole or not at all: a temporary file beside it, synced, renamed over it.
#include "cli/atomic_file.h"

#include "file_rules/file_replacement.h"

namespace NCimreport {

void WriteFileAtomically(const std::string& path, const std::string& text) {
  TFileReplacement file;
  int error = file.Open(path);
  if (error == 0) error = file.Write(text.data(), text.size());
  if (error == 0) error = file.Publish();
  if (error != 0) throw TFileWriteError("cannot write " + path + ": " + file.Reason());
}

}  // namespace NCimreport
