// The text writer's ways of failing.
#include "writer/report_failure.h"

#include "host/root_object.h"
#include "host/status.h"
#include "writer/report_file.h"

// The exception is built from the status code alone, so the message has to be logged before the
// throw.
void ThrowReportFailure(const std::string& message, std::int32_t statusCode) {
  NORXNXA20::TRootObject::GetCoreLogger()->LogMessage(0, message);
  throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(statusCode));
}

void ThrowFileFailure(const std::string& message, std::int32_t statusCode, const TReportFile& file) {
  NORXNXA20::ILogger* logger = NORXNXA20::TRootObject::GetCoreLogger();
  logger->LogMessage(0, message);
  std::string detail = "cannot write " + file.Path() + ": " + file.Reason();
  // PartialKept turns true only in KeepPartial, which a failed Write does not call; the caller
  // runs it first if the log is to name the partial report.
  if (file.PartialKept()) detail += "; the partial report is " + file.PartialPath();
  logger->LogMessage(0, detail);
  throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(statusCode));
}
