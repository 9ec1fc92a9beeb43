// The text writer's one way of failing.
#include "writer/report_failure.h"

#include "host/root_object.h"
#include "host/status.h"

void ThrowReportFailure(const std::string& message, std::int32_t statusCode) {
  NORXNXA20::TRootObject::GetCoreLogger()->LogMessage(0, message);
  throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(statusCode));
}
