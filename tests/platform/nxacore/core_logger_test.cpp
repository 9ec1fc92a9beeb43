// The core logger: standard error by default, replaceable by the host.
#include <gtest/gtest.h>

#include "host/root_object.h"
#include "support/recording_logger.h"

namespace {

using NORXNXA20::TRootObject;

TEST(CoreLogger, DefaultWritesEachMessageAsOneLineToStandardError) {
  // Capturing has to begin before the first message. The first arguments, 0 and 3, leave no trace
  // in the output.
  testing::internal::CaptureStderr();
  TRootObject::GetCoreLogger()->LogMessage(0, "Report: Failed to open output file");
  TRootObject::GetCoreLogger()->LogMessage(3, "second");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Report: Failed to open output file\nsecond\n");
}

TEST(CoreLogger, DefaultShowsControlCharactersEscapedSoThatAMessageIsOneLine) {
  testing::internal::CaptureStderr();
  // Each control byte becomes four visible characters, so byte 1B turns into \x1B. C2 9B is the
  // UTF-8 form of one control character and is escaped byte by byte. The only real newline is the
  // one that ends the message.
  TRootObject::GetCoreLogger()->LogMessage(0, "TEXT: bad \x1b[2J\nSummary\r\xC2\x9B");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "TEXT: bad \\x1B[2J\\x0ASummary\\x0D\\xC2\\x9B\n");
}

TEST(CoreLogger, InstalledLoggerReceivesMessagesUntilRemoved) {
  NORXNXA20::ILogger* original = TRootObject::GetCoreLogger();
  {
    // The inner block ends the recorder's life, which must bring back the previous logger.
    TRecordingLogger recorder;
    EXPECT_EQ(TRootObject::GetCoreLogger(), &recorder);
    TRootObject::GetCoreLogger()->LogMessage(0, "TEXT: 'filename' not passed via context");
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"TEXT: 'filename' not passed via context"});
  }
  EXPECT_EQ(TRootObject::GetCoreLogger(), original);
}

TEST(CoreLogger, NullRestoresTheDefault) {
  NORXNXA20::ILogger* original = TRootObject::GetCoreLogger();
  TRecordingLogger recorder;
  // SetCoreLogger returns the logger it replaces.
  EXPECT_EQ(TRootObject::SetCoreLogger(nullptr), &recorder);
  EXPECT_EQ(TRootObject::GetCoreLogger(), original);
  // Puts the recorder back, so it is installed again when it goes out of scope.
  EXPECT_EQ(TRootObject::SetCoreLogger(&recorder), original);
}

}  // namespace
