// THeldMessagesLogger: holds the messages logged during a run, installed for its lifetime.
#include "cli/held_messages_logger.h"

namespace NCimreport {

THeldMessagesLogger::THeldMessagesLogger() : previous(NORXNXA20::TRootObject::SetCoreLogger(this)) {}

THeldMessagesLogger::~THeldMessagesLogger() { NORXNXA20::TRootObject::SetCoreLogger(previous); }

void THeldMessagesLogger::LogMessage(std::int32_t /*level*/, const std::string& message) {
  std::lock_guard<std::mutex> hold(lock);
  messages.push_back(message);
}

std::vector<std::string> THeldMessagesLogger::Messages() const {
  std::lock_guard<std::mutex> hold(lock);
  return messages;
}

}  // namespace NCimreport
