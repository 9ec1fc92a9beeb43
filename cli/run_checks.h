// The checks of a command line against the files it names, made before anything is read.
#pragma once

#include <sys/types.h>

#include "cli/command_line.h"

namespace NCimreport {

// Identity and last change of a file: a plug-in that wrote its report changed one of them.
struct TFileStamp {
  dev_t device;
  ino_t inode;
  off_t size;
  long seconds;
  long nanoseconds;
  bool operator==(const TFileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && seconds == other.seconds &&
           nanoseconds == other.nanoseconds;
  }
};

// --root must name a directory; throws TUsageError naming it.
void CheckCollectRoot(const TOptions& options);

// --save-namespace must name neither the namespace file read nor the report written; throws
// TUsageError.
void CheckSaveTarget(const TOptions& options);

}  // namespace NCimreport
