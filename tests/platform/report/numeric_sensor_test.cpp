// Numeric sensor readings as text: the reading scaled by its power of ten, and its unit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
// Builds one namespace with a sensor instance for each row of the table, opens the writer on it,
// and reads each instance back twice through GetNumericSensorValue. The first loop defines the
// classes and collects the instance paths, and the second pairs paths[i] with cases[i], so both
// must run in the order of the table. Open comes after the last AddInstance and before the first
// lookup.
typedef TCIMValue::TType TType;

TEST_F(TNamespaceCellTest, NumericSensorValueScalesTheReadingAndAddsItsUnit) {
  struct TCase {
    TCIMValue reading;
    TCIMValue modifier;
    TCIMValue units;
    const char* withUnit;
    const char* valueOnly;
  };
  // A reading of 12100 with modifier -3 is 12100 x 10^-3 = 12.1, and unit code 5 adds V. A null
  // modifier leaves the reading unscaled, an unknown unit code gives the number alone, and a null
  // reading gives an empty text without even its unit.
  const TCase cases[] = {
      {TCIMValue::Signed(455), TCIMValue::Signed(-1), "\xC2\xB0" "C", "45.5 \xC2\xB0" "C", "45.5"},
      {TCIMValue::Signed(1200), TCIMValue::Signed(0), "RPM", "1200 RPM", "1200"},
      {TCIMValue::Signed(12100), TCIMValue::Signed(-3), TCIMValue::Unsigned(5), "12.1 V", "12.1"},
      {TCIMValue::Signed(-5), TCIMValue(), TCIMValue::Signed(2), "-5 \xC2\xB0" "C", "-5"},
      {TCIMValue::Signed(5), TCIMValue::Signed(-3), TCIMValue::Signed(6), "0.005 A", "0.005"},
      {TCIMValue::Unsigned(12), TCIMValue::Signed(2), TCIMValue::Signed(7), "1200 W", "1200"},
      {TCIMValue::Signed(4500), TCIMValue::Signed(-3), TCIMValue::Signed(19), "4.5 RPM", "4.5"},
      {TCIMValue::Signed(0), TCIMValue::Signed(-2), "V", "0 V", "0"},
      {TCIMValue::Real(12.25), TCIMValue::Signed(0), "V", "12.25 V", "12.25"},
      {TCIMValue::Real(3.0), TCIMValue::Signed(-1), "V", "0.3 V", "0.3"},
      {TCIMValue::Signed(455), TCIMValue::Signed(-1), TCIMValue(), "45.5", "45.5"},
      {TCIMValue::Signed(455), TCIMValue::Signed(-1), TCIMValue::Signed(99), "45.5", "45.5"},  // unknown code
      {TCIMValue::Signed(7), TCIMValue::Signed(-1000000), "V", "7e-1000000 V", "7e-1000000"},
      {TCIMValue(), TCIMValue::Signed(-1), "V", "", ""},
  };
  // One class per case, so that each case may give its readings their own types; a null value is
  // a property left out of the instance.
  NORXNXA20::TNamespaceBuilder builder;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const TCase& testCase = cases[i];
    const std::string className = "CIM_NumericSensor" + std::to_string(i);
    NORXNXA20::TNamespaceBuilder::TClassBuilder sensor = builder.DefineClass(className);
    sensor.Key("DeviceID", TType::String);
    NORXNXA20::TNamespaceBuilder::TPropertyValues values = {{"DeviceID", TCIMValue("s")}};
    const std::pair<const char*, const TCIMValue*> properties[] = {
        {"CurrentReading", &testCase.reading}, {"UnitModifier", &testCase.modifier}, {"BaseUnits", &testCase.units}};
    for (const auto& [name, value] : properties) {
      // A null value is skipped before the declaration too, so the property is absent from this
      // row's class as well as from its instance.
      if (value->IsNull()) continue;
      sensor.Property(name, value->GetType());
      values.emplace_back(name, *value);
    }
    paths.push_back(builder.AddInstance(className, values));
  }
  Open(builder.Build());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(cases[i].withUnit);
    // The last argument drops the unit when true; the number must be the same either way.
    EXPECT_EQ(writer.GetNumericSensorValue(Instance(paths[i]), false), cases[i].withUnit);
    EXPECT_EQ(writer.GetNumericSensorValue(Instance(paths[i]), true), cases[i].valueOnly);
  }
}

}  // namespace
