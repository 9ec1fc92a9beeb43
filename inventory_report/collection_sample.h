// The sample format of collected data: a value of eleven comma-separated fields, time first
// ("16", ":46", ":05 UTC", "0.42", then seven more), that the report shows regrouped.
#pragma once

#include <cstddef>
#include <string>

namespace NCollectionSample {

// Fields of a sample; the writer's regrouping joins them as f1f2f3 " = " f4f5f6f7 " " f8f9f10f11.
constexpr std::size_t kFieldCount = 11;

// True when the text (an array's elements joined with ",") is a sample: exactly eleven
// comma-separated fields. A list of a few files or a sentence with " = " in it is no sample, and
// a text of more fields is none either, since the regrouping would drop the fields after the
// eleventh.
bool IsSampleText(const std::string& text);

// The sample's text regrouped as the collection's table shows it, f1f2f3 " = " f4f5f6f7 " "
// f8f9f10f11 without the blanks at its end: "16:46:05 UTC = 0.42". The text itself when it is no
// sample.
std::string RegroupedText(const std::string& text);

// The value group of a sample's text, f4f5f6f7 ("0.42"): what was sampled, without its time.
// Empty for a text that is no sample.
std::string SampledValue(const std::string& text);

}  // namespace NCollectionSample
