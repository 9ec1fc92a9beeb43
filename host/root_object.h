// The host core's logger and installation root path.
#pragma once

#include <cstdint>
#include <string>

#include "host/visibility.h"

namespace NORXNXA20 {

class HOST_API ILogger {
 public:
  virtual ~ILogger();                                                         // 1
  virtual void LogMessage(std::int32_t level, const std::string& message) = 0;  // 2
};

class HOST_API TRootObject {
 public:
  // The host's logger; never null. Not owned by the caller.
  static ILogger* GetCoreLogger();
  // Installs a logger (null restores the default, which writes each message as one line to
  // standard error) and returns the one it replaces. The caller keeps ownership.
  static ILogger* SetCoreLogger(ILogger* logger);
};

class HOST_API TOSSpecific {
 public:
  // CIMREPORT_ROOT when set, else the install prefix chosen at build time.
  static std::string GetNXARootPath();
};

}  // namespace NORXNXA20
