// CIM datetimes as UTC times and intervals as durations; anything else is not converted.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "inventory_report/cim_datetime_text.h"

namespace {

// Parameterised checks that a CIM datetime becomes readable UTC text, an interval becomes a
// duration, and malformed or out-of-range input yields an empty optional. The table at the end
// feeds its rows one at a time to a single test body, which picks the result to demand by whether
// the expected text is null. Rows share no state, so one can be added without touching the others.
struct TDateTimeCase {
  const char* name;
  const char* cim;
  const char* shown;  // null: left as it is
};

// Cases print as their names.
void PrintTo(const TDateTimeCase& testCase, std::ostream* out) { *out << testCase.name; }

class FormatCimDateTimeTest : public testing::TestWithParam<TDateTimeCase> {};

TEST_P(FormatCimDateTimeTest, ShowsUtcOrNothing) {
  const std::optional<std::string> shown = NDateTimeText::FormatCimDateTime(GetParam().cim);
  if (GetParam().shown == nullptr) {
    // The message is evaluated only when the check fails, which means a value exists, so the
    // dereference never meets an empty optional.
    EXPECT_FALSE(shown.has_value()) << *shown;
  } else {
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, GetParam().shown);
  }
}

// The offset counts minutes and is subtracted: 01:55:57 at +060 gives 00:55:57, and 23:00 at -120
// becomes 01:00 of the next year. The calendar's limits hold after that shift too, so 0001-01-01
// 00:00:00 at +001 is refused.
INSTANTIATE_TEST_SUITE_P(
    DateTimes, FormatCimDateTimeTest,
    testing::Values(TDateTimeCase{"Utc", "20261224015557.000000+000", "2026-12-24 01:55:57 UTC"},
                    TDateTimeCase{"EastOfUtc", "20261224015557.000000+060", "2026-12-24 00:55:57 UTC"},
                    TDateTimeCase{"WestOfUtcIntoTheNextYear", "20261231230000.000000-120", "2027-01-01 01:00:00 UTC"},
                    TDateTimeCase{"LeapDay", "20280229120000.000000+000", "2028-02-29 12:00:00 UTC"},
                    TDateTimeCase{"FirstSecondOfTheCalendar", "00010101000000.000000+000", "0001-01-01 00:00:00 UTC"},
                    TDateTimeCase{"BeforeTheCalendarOnceInUtc", "00010101000000.000000+001", nullptr},
                    TDateTimeCase{"AfterTheCalendarOnceInUtc", "99991231235959.000000-001", nullptr},
                    TDateTimeCase{"NoLeapDay", "20270229120000.000000+000", nullptr},
                    TDateTimeCase{"MonthThirteen", "20261324015557.000000+000", nullptr},
                    TDateTimeCase{"HourTwentyFour", "20261224245557.000000+000", nullptr},
                    TDateTimeCase{"YearZero", "00000101000000.000000+000", nullptr},
                    TDateTimeCase{"Wildcards", "2026122401****.000000+000", nullptr},
                    TDateTimeCase{"TooShort", "20261224015557+000", nullptr},
                    TDateTimeCase{"Interval", "00000003040506.000000:000", "3 days 4 h 5 min"},
                    TDateTimeCase{"ShortInterval", "00000000000005.000000:000", "5 s"},
                    TDateTimeCase{"IntervalMinuteSixty", "00000000006000.000000:000", nullptr}),
    [](const testing::TestParamInfo<TDateTimeCase>& param) { return std::string(param.param.name); });

}  // namespace
