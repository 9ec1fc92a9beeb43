// TNXAStatusCode texts and TNXAException's message.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/status.h"

namespace {

using NORXNXA20::TNXAException;
using NORXNXA20::TNXAStatusCode;

TEST(StatusCodeText, KnownCodes) {
  const struct {
    std::int32_t code;
    const char* text;
  } cases[] = {
      {11, "Failed to open file"}, {27, "Access denied"},       {32, "Required parameter missing"},
      {22, "Invalid argument"},    {12, "Failed to write file"}, {5, "Internal error"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(TNXAStatusCode(test.code).TranslateStatusCode(), test.text) << test.code;
  }
}

// Zero and negative codes take the same path as other unknown numbers, sign included.
TEST(StatusCodeText, UnknownCodesNameTheirNumber) {
  EXPECT_EQ(TNXAStatusCode(0).TranslateStatusCode(), "Status code 0");
  EXPECT_EQ(TNXAStatusCode(4711).TranslateStatusCode(), "Status code 4711");
  EXPECT_EQ(TNXAStatusCode(-3).TranslateStatusCode(), "Status code -3");
}

TEST(StatusCodeText, TheReferenceStaysTheSameText) {
  // The TNXAStatusCode is a temporary, gone at the end of this statement, so the text behind the
  // reference has to live outside it.
  const std::string& first = TNXAStatusCode(90001).TranslateStatusCode();
  // Asking for 98 further unknown codes makes the store of texts grow, which must not move or
  // replace the first text.
  for (std::int32_t code = 90002; code < 90100; ++code) TNXAStatusCode(code).TranslateStatusCode();
  EXPECT_EQ(&first, &TNXAStatusCode(90001).TranslateStatusCode());
  EXPECT_EQ(first, "Status code 90001");
}

// Eight threads ask for the same 200 codes at once, so they compete to create each text. Comparing
// addresses, not contents, shows that a code got a single text.
TEST(StatusCodeText, ConcurrentCallersShareOneText) {
  std::vector<const std::string*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      for (std::int32_t code = 70000; code < 70200; ++code) TNXAStatusCode(code).TranslateStatusCode();
      // Each thread writes its own element of a vector that is already full size, so no lock is
      // needed; the joins come before the reads.
      seen[i] = &TNXAStatusCode(70123).TranslateStatusCode();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string* text : seen) EXPECT_EQ(text, seen[0]);
  EXPECT_EQ(*seen[0], "Status code 70123");
}

TEST(NXAException, WhatIsTheStatusText) {
  TNXAException failure(TNXAStatusCode(27));
  EXPECT_STREQ(failure.what(), "Access denied");
  EXPECT_EQ(failure.GetStatusCode().GetCode(), 27);
}

}  // namespace
