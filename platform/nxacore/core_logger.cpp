// The host core's logger: standard error by default, or the one the host installs.
#include <atomic>
#include <cstdio>
#include <string>

#include "host/root_object.h"
#include "text_rules/terminal_text.h"

namespace NORXNXA20 {

namespace {

class TStandardErrorLogger : public ILogger {
 public:
  void LogMessage(std::int32_t /*level*/, const std::string& message) override {
    // One write per message keeps lines of concurrent callers whole; a message from outside
    // never moves the cursor or changes the terminal.
    std::string line = NCoreText::ShowControls(message) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
};

TStandardErrorLogger defaultLogger;
std::atomic<ILogger*> installedLogger{&defaultLogger};

}  // namespace

ILogger* TRootObject::GetCoreLogger() { return installedLogger.load(); }

ILogger* TRootObject::SetCoreLogger(ILogger* logger) {
  return installedLogger.exchange(logger != nullptr ? logger : &defaultLogger);
}

}  // namespace NORXNXA20
