// Sizes, clock speeds, link rates and durations as the report shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "inventory_report/value_units.h"

namespace {

using NORXNXA20::TCIMValue;
using NValueUnits::TUnit;

// Checks how raw numbers become short text with a unit, and which inputs give no text at all. Byte
// counts are tested in binary units and again in decimal ones, then typed CIM values go through
// the general formatter with a unit and a flag for the exact count. The last test covers the step
// before that, turning a qualifier's text into the unit the formatter takes. Expected strings are
// compared whole, so spacing, rounding and dropped zeros are all part of what is fixed here.
struct TByteCase {
  // Becomes the suffix of the test's name, so GoogleTest needs it unique within the table and made
  // of letters, digits and underscores.
  const char* name;
  std::uint64_t bytes;
  const char* shown;
};

// Cases print as their names.
void PrintTo(const TByteCase& testCase, std::ostream* out) { *out << testCase.name; }

class FormatBytesTest : public testing::TestWithParam<TByteCase> {};

TEST_P(FormatBytesTest, ShowsTheLargestBinaryUnitWithOneDecimal) {
  EXPECT_EQ(NValueUnits::FormatBytes(GetParam().bytes), GetParam().shown);
}

// One decimal is kept and a zero decimal dropped: 1228800 / 1048576 = 1.17 shows as 1.2 MiB, while
// 1024 shows as 1 KiB. The unit depends on the rounded figure: 1048575 / 1024 = 1023.999 would
// round to 1024 KiB, so it moves up to 1 MiB.
INSTANTIATE_TEST_SUITE_P(Sizes, FormatBytesTest,
                         testing::Values(TByteCase{"Zero", 0, "0 B"}, TByteCase{"OneByte", 1, "1 B"},
                                         TByteCase{"JustBelowAKibibyte", 1023, "1023 B"},
                                         TByteCase{"OneKibibyte", 1024, "1 KiB"},
                                         TByteCase{"OneAndAHalfKibibytes", 1536, "1.5 KiB"},
                                         TByteCase{"RoundsUpIntoTheNextUnit", 1048575, "1 MiB"},
                                         TByteCase{"L1Cache", 1228800, "1.2 MiB"},
                                         TByteCase{"Memory", 25270329344ull, "23.5 GiB"},
                                         TByteCase{"TwoTerabyteDisk", 2000398934016ull, "1.8 TiB"},
                                         TByteCase{"Largest", UINT64_MAX, "16 EiB"}),
                         [](const testing::TestParamInfo<TByteCase>& param) { return std::string(param.param.name); });

// Disks in the decimal units their makers print, three significant digits.
TEST(FormatDecimalBytesTest, ThreeDigitsOfTheLargestDecimalUnit) {
  // Three digits in total, not three decimals, so the places after the point shrink as the number
  // grows: 1.92 TB, 61.5 GB, 480 GB. Trailing zeros go, which turns 2.00 TB into 2 TB.
  const struct {
    std::uint64_t bytes;
    const char* shown;
  } cases[] = {
      {0, "0 B"},
      {999, "999 B"},
      {1000, "1 kB"},
      {1920383410176ull, "1.92 TB"},
      {480103981056ull, "480 GB"},
      {61530439680ull, "61.5 GB"},
      {2000398934016ull, "2 TB"},
      {999999999ull, "1 GB"},  // 999.999999 MB rounds into the next unit
      {UINT64_MAX, "18.4 EB"},
  };
  // EXPECT rather than ASSERT lets the remaining sizes run after a mismatch, and the streamed byte
  // count tells which one failed.
  for (const auto& size : cases) EXPECT_EQ(NValueUnits::FormatDecimalBytes(size.bytes), size.shown) << size.bytes;
}

struct TUnitCase {
  const char* name;
  TCIMValue value;
  TUnit unit;
  // Asks for the full count in parentheses after the rounded size. Below 1024 bytes the short form
  // is already exact, so 1023 stays "1023 B" even with this set.
  bool exact;
  const char* shown;  // null: the value is not shown in the unit
};

// Cases print as their names.
void PrintTo(const TUnitCase& testCase, std::ostream* out) { *out << testCase.name; }

class FormatInUnitTest : public testing::TestWithParam<TUnitCase> {};

TEST_P(FormatInUnitTest, ShowsTheValueInItsUnit) {
  const std::optional<std::string> shown = NValueUnits::FormatInUnit(GetParam().value, GetParam().unit, GetParam().exact);
  if (GetParam().shown == nullptr) {
    EXPECT_FALSE(shown.has_value()) << *shown;
  } else {
    // ASSERT leaves the test body on failure, which keeps the next line from dereferencing an
    // empty optional.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, GetParam().shown);
  }
}

// Durations drop parts that are zero, and seconds once there are days: 273906 = 3 * 86400 + 4 *
// 3600 + 5 * 60 + 6 shows as "3 days 4 h 5 min". Frequencies keep all their digits, so 2433 MHz is
// 2.433 GHz, not 2.4. The signed -1 guards against a conversion to unsigned, which would turn it
// into the largest size, 16 EiB.
INSTANTIATE_TEST_SUITE_P(
    Units, FormatInUnitTest,
    testing::Values(
        TUnitCase{"ExactCountOfBytes", TCIMValue::Unsigned(25270329344ull), TUnit::Byte, true,
                  "23.5 GiB (25,270,329,344 bytes)"},
        TUnitCase{"ExactCountOfTheLargestSize", TCIMValue::Unsigned(UINT64_MAX), TUnit::Byte, true,
                  "16 EiB (18,446,744,073,709,551,615 bytes)"},
        TUnitCase{"NoCountBelowAKibibyte", TCIMValue::Unsigned(1023), TUnit::Byte, true, "1023 B"},
        TUnitCase{"NegativeSizeIsNotShownAsOne", TCIMValue::Signed(-1), TUnit::Byte, false, nullptr},
        TUnitCase{"MegahertzBelowAThousand", TCIMValue::Unsigned(800), TUnit::Megahertz, false, "800 MHz"},
        TUnitCase{"Gigahertz", TCIMValue::Unsigned(1500), TUnit::Megahertz, false, "1.5 GHz"},
        TUnitCase{"GigahertzKeepEveryMegahertz", TCIMValue::Unsigned(2433), TUnit::Megahertz, false, "2.433 GHz"},
        TUnitCase{"SlowUsb", TCIMValue::Real(1.5), TUnit::MegabitPerSecond, false, "1.5 Mb/s"},
        TUnitCase{"FastEthernet", TCIMValue::Unsigned(100), TUnit::MegabitPerSecond, false, "100 Mb/s"},
        TUnitCase{"GigabitEthernet", TCIMValue::Unsigned(1000), TUnit::MegabitPerSecond, false, "1 Gb/s"},
        TUnitCase{"TwoAndAHalfGigabit", TCIMValue::Unsigned(2500), TUnit::MegabitPerSecond, false, "2.5 Gb/s"},
        TUnitCase{"NoSeconds", TCIMValue::Unsigned(0), TUnit::Second, false, "0 s"},
        TUnitCase{"HoursMinutesSeconds", TCIMValue::Unsigned(12345), TUnit::Second, false, "3 h 25 min 45 s"},
        TUnitCase{"DaysLeaveOutSeconds", TCIMValue::Unsigned(273906), TUnit::Second, false, "3 days 4 h 5 min"},
        TUnitCase{"OneDay", TCIMValue::Unsigned(86400), TUnit::Second, false, "1 day"},
        TUnitCase{"Percent", TCIMValue::Unsigned(53), TUnit::Percent, false, "53 %"},
        TUnitCase{"BatteryEnergy", TCIMValue::Unsigned(45200000), TUnit::MicrowattHour, false, "45.2 Wh"},
        TUnitCase{"BatteryCharge", TCIMValue::Unsigned(4400000), TUnit::MicroampereHour, false, "4.4 Ah"},
        TUnitCase{"TextIsNotANumber", TCIMValue("fast"), TUnit::Megahertz, false, nullptr},
        TUnitCase{"NoUnit", TCIMValue::Unsigned(7), TUnit::None, false, nullptr}),
    [](const testing::TestParamInfo<TUnitCase>& param) { return std::string(param.param.name); });

// The spelling includes the power of ten, since that scale is part of the unit: "hertz * 10^6" is
// megahertz. An unknown qualifier maps to None, for which the formatter above gives no text.
TEST(UnitOfQualifierTest, KnowsEachUnitTheCollectorDeclares) {
  EXPECT_EQ(NValueUnits::UnitOfQualifier("byte"), TUnit::Byte);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("hertz * 10^6"), TUnit::Megahertz);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("bit / second * 10^6"), TUnit::MegabitPerSecond);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("second"), TUnit::Second);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("percent"), TUnit::Percent);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("watt hour * 10^-6"), TUnit::MicrowattHour);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("ampere hour * 10^-6"), TUnit::MicroampereHour);
  EXPECT_EQ(NValueUnits::UnitOfQualifier("furlong"), TUnit::None);
}

}  // namespace
