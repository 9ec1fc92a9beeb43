// TCIMValue: conversion to text, typed access and comparison.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "host/cim_value.h"

namespace {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;

// One row of the table: the name only labels a failure, and the text must match exactly.
struct TTextCase {
  const char* name;
  TCIMValue value;
  std::string text;
};

// Null, an empty string and an empty array all become empty text, so the text alone cannot tell
// them apart. Array elements are joined by a bare comma without quoting: "a", "b c" and "d" give
// "a,b c,d".
TEST(CIMValueText, EveryKindOfValue) {
  const TTextCase cases[] = {
      {"null", TCIMValue(), ""},
      {"true", TCIMValue::Boolean(true), "true"},
      {"false", TCIMValue::Boolean(false), "false"},
      {"signed zero", TCIMValue::Signed(0), "0"},
      {"signed negative", TCIMValue::Signed(-42), "-42"},
      {"signed minimum", TCIMValue::Signed(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {"unsigned maximum", TCIMValue::Unsigned(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {"real with fraction", TCIMValue::Real(45.5), "45.5"},
      {"real one tenth", TCIMValue::Real(0.1), "0.1"},
      {"real whole", TCIMValue::Real(100.0), "100"},
      {"real negative", TCIMValue::Real(-2.25), "-2.25"},
      {"real large", TCIMValue::Real(1e21), "1e+21"},
      {"real small", TCIMValue::Real(1.5e-7), "1.5e-07"},
      {"real third", TCIMValue::Real(1.0 / 3.0), "0.3333333333333333"},
      {"string", TCIMValue("eno1"), "eno1"},
      {"empty string", TCIMValue(std::string()), ""},
      {"datetime", TCIMValue::DateTime("20261222164605.000000+000"), "20261222164605.000000+000"},
      {"reference", TCIMValue::Reference("CIM_DiskDrive.DeviceID=\"sda\""), "CIM_DiskDrive.DeviceID=\"sda\""},
      {"string array", TCIMValue::Array(TType::String, {TCIMValue("a"), TCIMValue("b c"), TCIMValue("d")}), "a,b c,d"},
      {"unsigned array", TCIMValue::Array(TType::UnsignedInteger, {TCIMValue::Unsigned(1), TCIMValue::Unsigned(20)}),
       "1,20"},
      {"boolean array", TCIMValue::Array(TType::Boolean, {TCIMValue::Boolean(true), TCIMValue::Boolean(false)}),
       "true,false"},
      {"real array", TCIMValue::Array(TType::Real, {TCIMValue::Real(1.5), TCIMValue::Real(2)}), "1.5,2"},
      {"empty array", TCIMValue::Array(TType::String, {}), ""},
      {"one-element array", TCIMValue::Array(TType::SignedInteger, {TCIMValue::Signed(-1)}), "-1"},
  };
  for (const TTextCase& test : cases) {
    EXPECT_EQ(test.value.ToString(), test.text) << test.name;
  }
}

TEST(CIMValueText, ShortestRealReadsBackTheSame) {
  // Values that are hard to print: a sum just off 0.3, very small numbers, the next double above 1
  // and the smallest positive double. Too few digits would read back as a neighbouring value.
  const double values[] = {0.1 + 0.2, 1e-300, 123456.789, std::nextafter(1.0, 2.0), 5e-324};
  for (double value : values) {
    // Exact equality is meant here, since a tolerance would hide a lost last digit.
    EXPECT_EQ(std::strtod(TCIMValue::Real(value).ToString().c_str(), nullptr), value) << TCIMValue::Real(value).ToString();
  }
  // The sum is not the double nearest to 0.3, so it needs 17 significant digits, while 0.1 in the
  // table above needs only one.
  EXPECT_EQ(TCIMValue::Real(0.1 + 0.2).ToString(), "0.30000000000000004");
}

TEST(CIMValueAccess, ScalarsGiveTheirValue) {
  EXPECT_TRUE(TCIMValue::Boolean(true).GetBoolean());
  EXPECT_EQ(TCIMValue::Signed(-7).GetSigned(), -7);
  EXPECT_EQ(TCIMValue::Unsigned(7).GetUnsigned(), 7u);
  EXPECT_EQ(TCIMValue::Real(2.5).GetReal(), 2.5);
  EXPECT_EQ(TCIMValue("x").GetText(), "x");
  // Datetimes and references share GetText with strings; GetType is what keeps them apart.
  EXPECT_EQ(TCIMValue::DateTime("d").GetText(), "d");
  EXPECT_EQ(TCIMValue::Reference("p").GetText(), "p");
  EXPECT_EQ(TCIMValue::Reference("p").GetType(), TType::Reference);
  EXPECT_TRUE(TCIMValue().IsNull());
  // An array without elements is still a value, unlike the default-constructed one.
  EXPECT_FALSE(TCIMValue::Array(TType::String, {}).IsNull());
}

// Getters do not convert: signed 1 is refused as unsigned although it would fit, and the string
// "1" is not parsed as a number. Asking null for a value throws as well.
TEST(CIMValueAccess, WrongTypeThrowsLogicError) {
  const TCIMValue signedValue = TCIMValue::Signed(1);
  const TCIMValue array = TCIMValue::Array(TType::Boolean, {TCIMValue::Boolean(true)});
  EXPECT_THROW(signedValue.GetUnsigned(), std::logic_error);
  EXPECT_THROW(signedValue.GetBoolean(), std::logic_error);
  EXPECT_THROW(signedValue.GetReal(), std::logic_error);
  EXPECT_THROW(signedValue.GetText(), std::logic_error);
  EXPECT_THROW(TCIMValue().GetSigned(), std::logic_error);
  EXPECT_THROW(TCIMValue("1").GetSigned(), std::logic_error);
  // An array is no scalar, even of the asked type.
  EXPECT_THROW(array.GetBoolean(), std::logic_error);
}

TEST(CIMValueArray, RefusesElementsOfAnotherType) {
  EXPECT_THROW(TCIMValue::Array(TType::String, {TCIMValue("a"), TCIMValue::Signed(1)}), std::invalid_argument);
  // Null is refused as an element even though a property as a whole may be null.
  EXPECT_THROW(TCIMValue::Array(TType::String, {TCIMValue()}), std::invalid_argument);
  // Arrays do not nest, even when the inner element type agrees.
  EXPECT_THROW(TCIMValue::Array(TType::String, {TCIMValue::Array(TType::String, {})}), std::invalid_argument);
  // The element type is checked by itself: with no elements given, nothing else could reveal the
  // mistake.
  EXPECT_THROW(TCIMValue::Array(TType::Null, {}), std::invalid_argument);
  // The cast gives the null pointer the type of a text literal; it must throw and not turn into a
  // null value.
  EXPECT_THROW(TCIMValue(static_cast<const char*>(nullptr)), std::invalid_argument);
}

TEST(CIMValueEquality, ComparesTypeArrayFlagAndValue) {
  EXPECT_EQ(TCIMValue(), TCIMValue());
  EXPECT_EQ(TCIMValue("a"), TCIMValue::String("a"));
  // Same characters, different type, so not equal.
  EXPECT_NE(TCIMValue("a"), TCIMValue::DateTime("a"));
  // Numbers are not compared across types: signed 1 and unsigned 1 differ.
  EXPECT_NE(TCIMValue::Signed(1), TCIMValue::Unsigned(1));
  EXPECT_NE(TCIMValue::Signed(1), TCIMValue::Signed(2));
  EXPECT_NE(TCIMValue::Boolean(false), TCIMValue());
  EXPECT_EQ(TCIMValue::Array(TType::String, {TCIMValue("a")}), TCIMValue::Array(TType::String, {TCIMValue("a")}));
  EXPECT_NE(TCIMValue::Array(TType::String, {TCIMValue("a")}), TCIMValue("a"));
  // Two empty arrays still differ by their element type, though both have empty text.
  EXPECT_NE(TCIMValue::Array(TType::String, {}), TCIMValue::Array(TType::Boolean, {}));
  EXPECT_NE(TCIMValue::Array(TType::String, {TCIMValue("a")}),
            TCIMValue::Array(TType::String, {TCIMValue("a"), TCIMValue("b")}));
}

}  // namespace
