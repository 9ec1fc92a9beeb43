// Texts shown so that a failed comparison of layout shows the fill: spaces as "·", line ends as
// "⏎", vertical tabs as "\v".
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::string Visible(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (c == ' ') {
      shown += "\xC2\xB7";
    } else if (c == '\n') {
      shown += "\xE2\x8F\x8E\n";
    } else if (c == '\v') {
      shown += "\\v";
    } else {
      shown += c;
    }
  }
  return shown;
}

// Lines joined, each ended with a line end: what a file holds after those lines.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// For EXPECT_PRED_FORMAT2: equal texts, or both shown visibly.
inline ::testing::AssertionResult SameText(const char*, const char*, const std::string& expected,
                                           const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n" << Visible(expected) << "\nactual:\n" << Visible(actual);
}
