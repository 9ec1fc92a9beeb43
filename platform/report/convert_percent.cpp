// TReportParameters::ConvertPercent: a width given as percent text.
#include <cctype>
#include <charconv>
#include <string_view>

#include "host/root_object.h"
#include "host/status.h"
#include "platform/report/string_layout_probe.h"
#include "report/report_parameters.h"

namespace {

std::uint64_t conversions = 0;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::uint64_t NStringLayoutProbe::PercentConversions() { return conversions; }

std::int32_t TReportParameters::ConvertPercent(std::string text) {
  ++conversions;
  // A whole number with one optional sign, blanks around it and an optional "%" after it.
  std::string_view number = TrimBlanks(text);
  if (!number.empty() && number.back() == '%') {
    number = TrimBlanks(number.substr(0, number.size() - 1));
  }
  // The number parser takes a "-" but no "+": strip a "+", and refuse a second sign after it.
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) number = std::string_view();
  }
  std::int32_t percent = 0;
  const char* end = number.data() + number.size();
  const std::from_chars_result parsed = std::from_chars(number.data(), end, percent);
  if (number.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
    NORXNXA20::TRootObject::GetCoreLogger()->LogMessage(0, "Report: invalid percent '" + text + "'");
    throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(NORXNXA20::NStatus::InvalidArgument));
  }
  return percent;
}
