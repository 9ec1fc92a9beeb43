// The sample format of collected data, and the value a sample holds.
#include "inventory_report/collection_sample.h"

#include <algorithm>

namespace NCollectionSample {

namespace {

// The groups of the regrouped text start at these fields (counted from 0).
constexpr std::size_t kValueGroupStart = 3;
constexpr std::size_t kThirdGroupStart = 7;

}  // namespace

bool IsSampleText(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) == kFieldCount - 1;
}

std::string RegroupedText(const std::string& text) {
  if (!IsSampleText(text)) return text;
  std::string regrouped;
  std::size_t field = 0;
  for (const char c : text) {
    if (c != ',') {
      regrouped += c;
      continue;
    }
    ++field;
    if (field == kValueGroupStart) regrouped += " = ";
    if (field == kThirdGroupStart) regrouped += " ";
  }
  return regrouped.erase(regrouped.find_last_not_of(' ') + 1);
}

std::string SampledValue(const std::string& text) {
  if (!IsSampleText(text)) return std::string();
  std::string value;
  std::size_t field = 0;
  for (const char c : text) {
    if (c == ',') {
      ++field;
    } else if (field >= kValueGroupStart && field < kThirdGroupStart) {
      value += c;
    }
  }
  return value;
}

}  // namespace NCollectionSample
