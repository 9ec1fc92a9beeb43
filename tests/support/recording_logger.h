// A logger that keeps every message, installed for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "host/root_object.h"

class TRecordingLogger : public NORXNXA20::ILogger {
 public:
  TRecordingLogger() : previous(NORXNXA20::TRootObject::SetCoreLogger(this)) {}
  ~TRecordingLogger() override { NORXNXA20::TRootObject::SetCoreLogger(previous); }
  TRecordingLogger(const TRecordingLogger&) = delete;
  TRecordingLogger& operator=(const TRecordingLogger&) = delete;

  void LogMessage(std::int32_t, const std::string& message) override { messages.push_back(message); }

  std::vector<std::string> messages;

 private:
  NORXNXA20::ILogger* previous;
};
