// Boost's assertion handler: a failed check (an empty shared pointer used) is logged and thrown.
#include <string>

// Boost declares the handler without visibility; it must leave this library.
#pragma GCC visibility push(default)
#include <boost/assert.hpp>
#pragma GCC visibility pop

#include "host/root_object.h"
#include "host/status.h"

namespace {

[[noreturn]] void ReportFailedAssertion(const std::string& what, const char* function,
                                        const char* file, long line) {
  NORXNXA20::TRootObject::GetCoreLogger()->LogMessage(
      0, "Assertion failed: " + what + " in " + function + " at " + file + ":" + std::to_string(line));
  throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(NORXNXA20::NStatus::InternalError));
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

namespace boost {

void assertion_failed(char const* expr, char const* function, char const* file, long line) {
  ReportFailedAssertion(OrEmpty(expr), OrEmpty(function), OrEmpty(file), line);
}

void assertion_failed_msg(char const* expr, char const* msg, char const* function, char const* file,
                          long line) {
  ReportFailedAssertion(std::string(OrEmpty(expr)) + " (" + OrEmpty(msg) + ")", OrEmpty(function),
                        OrEmpty(file), line);
}

}  // namespace boost
