// THeldMessagesLogger: holds the messages logged during a run, installed for its lifetime.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/root_object.h"

namespace NCimreport {

// The plug-in logs a failure in several messages; the host shows only the last of them when the
// run fails, and all of them when it succeeds.
class THeldMessagesLogger : public NORXNXA20::ILogger {
 public:
  THeldMessagesLogger();
  ~THeldMessagesLogger() override;
  THeldMessagesLogger(const THeldMessagesLogger&) = delete;
  THeldMessagesLogger& operator=(const THeldMessagesLogger&) = delete;

  void LogMessage(std::int32_t level, const std::string& message) override;
  std::vector<std::string> Messages() const;

 private:
  NORXNXA20::ILogger* previous;
  mutable std::mutex lock;
  std::vector<std::string> messages;
};

}  // namespace NCimreport
