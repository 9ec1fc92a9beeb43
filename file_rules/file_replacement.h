// TFileReplacement: a file replaced whole by a temporary file written beside it and renamed over it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "file_rules/file_place.h"

// Open finds the file's place with FindFilePlace (so no link another user planted in a shared
// folder is followed) and creates the temporary file ".<name>.XXXXXX" in that folder, exclusively
// and locked, after removing the abandoned ones that killed runs left there. Everything after is
// done relative to the folder held open, so nothing swapped in on the way is met.
//
// The new file is the caller's, with mode 0666 less the umask. It takes the owner, group and mode
// of the file it replaces only where that owner could have put the file there without the
// caller: nobody but the folder's owner may write the folder, or the file is the caller's or the
// folder owner's and has no other name (a hard link that another user made). So a report that
// root replaces in a user's own folder stays the user's, and a file another user made in a
// shared folder does not make root's output theirs.
class TFileReplacement {
 public:
  TFileReplacement() = default;
  ~TFileReplacement() { Abandon(); }
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Returns 0, or the system error number of what failed, with Reason() saying what it was
  // ("Permission denied", "Is a directory", "not a regular file"...).
  int Open(const std::string& path);
  bool IsOpen() const { return descriptor.IsOpen(); }
  // Hands size bytes to the system. Returns 0 or the system error number.
  int Write(const char* data, std::size_t size);
  // Flushes the temporary file to the disk and renames it over the file. Returns 0 or the system
  // error number; after a failure the temporary file is still there, open.
  int Publish();
  // Closes the temporary file and renames it to the file's name followed by suffix; returns
  // whether it is there. One that cannot be renamed is removed.
  bool KeepAs(const std::string& suffix) noexcept;
  // Closes and removes the temporary file.
  void Abandon() noexcept;
  // After Publish: removes the file's name followed by suffix, when it is a plain file that the
  // published file's owner owns.
  void RemoveBeside(const std::string& suffix) noexcept;

  // What is replaced, as a path: the path given, or where its links led.
  const std::string& TargetPath() const { return place.path; }
  // The temporary file, while it is open.
  const std::string& TemporaryPath() const { return temporaryPath; }
  const std::string& Reason() const { return reason; }

 private:
  int Fail(int error);
  int Fail(int error, const char* text);
  int CreateTemporary();

  TFilePlace place;
  std::string temporaryName;  // in place.folder
  std::string temporaryPath;
  TFileDescriptor descriptor;
  uid_t owner = 0;            // of the file once published
  std::string reason;
};
