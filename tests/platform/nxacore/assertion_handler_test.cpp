// The assertion handler: a failed check is logged and thrown with status 5.
#include <string>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "host/cim_objects.h"
#include "host/status.h"
#include "support/recording_logger.h"

namespace {

TEST(AssertionHandler, EmptySharedPointerLogsAndThrowsInternalError) {
  // The recorder takes the place of the core logger while it lives, so it has to exist before the
  // failing check or the message would go elsewhere.
  TRecordingLogger recorder;
  NORXNXA20::PCIMInstance empty;
  try {
    // The dereference itself fails, before any member could be reached through it.
    static_cast<void>(empty.operator->());
    FAIL() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), 5);
    EXPECT_STREQ(failure.what(), "Internal error");
  }
  // ASSERT rather than EXPECT, because the next line reads element 0.
  ASSERT_EQ(recorder.messages.size(), 1u);
  const std::string& message = recorder.messages[0];
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. Function text and header path depend on compiler and installation and are matched by
  // fragment.
  EXPECT_EQ(message.rfind("Assertion failed: px != 0 in ", 0), 0u) << message;
  EXPECT_NE(message.find("operator->"), std::string::npos) << message;
  EXPECT_NE(message.find("shared_ptr.hpp:"), std::string::npos) << message;
}

TEST(AssertionHandler, MessageNamesExpressionFunctionFileAndLine) {
  TRecordingLogger recorder;
  // Calling the handler directly fixes function, file and line, so whole messages can be compared.
  EXPECT_THROW(boost::assertion_failed("px != 0", "T* f()", "holder.h", 42), NORXNXA20::TNXAException);
  EXPECT_THROW(boost::assertion_failed_msg("n > 0", "no rows", "void g()", "rows.cpp", 7), NORXNXA20::TNXAException);
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Assertion failed: px != 0 in T* f() at holder.h:42",
                                                         "Assertion failed: n > 0 (no rows) in void g() at rows.cpp:7"}));
}

}  // namespace
