// Collection value cells: the four header properties as they are, every other value regrouped
// from eleven comma-separated fields into three groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;

TEST_F(TNamespaceCellTest, CollectionCellsKeepHeaderPropertiesAndRegroupSamples) {
  struct TCase {
    const char* property;
    TCIMValue value;
    const char* line;
  };
  const std::vector<TCIMValue> sampleFields = {"16", ":46", ":05 UTC", "0.42", "", "", "", "", "", "", ""};
  const TCase cases[] = {
      {"DateTimeOfCollection", "2026,12,22", "| 2026,12,22                 |"},
      {"ElementName", "x,y,z", "| x,y,z                      |"},
      {"MachineType", "a,b,c,d,e,f,g,h,i,j,k", "| a,b,c,d,e,f,g,h,i,j,k      |"},
      {"SampleInterval", "60", "| 60                         |"},
      {"Load", "a,b,c,d,e,f,g,h,i,j,k", "| abc = defg hijk            |"},
      {"Twelve", "a,b,c,d,e,f,g,h,i,j,k,l", "| abc = defg hijk            |"},  // the twelfth field is dropped
      {"elementName", "a,b,c,d,e,f,g,h,i,j,k", "| abc = defg hijk            |"},  // letter case counts
      {"Pair", "x,y", "| xy =                       |"},
      {"Empty", "", "|  =                         |"},
      {"Series", TCIMValue::Array(TType::String, sampleFields), "| 16:46:05 UTC = 0.42        |"},
  };
  NORXNXA20::TNamespaceBuilder builder;
  NORXNXA20::TNamespaceBuilder::TClassBuilder collection = builder.DefineClass("CIM_DataCollection");
  collection.Key("InstanceID", TType::String);
  NORXNXA20::TNamespaceBuilder::TPropertyValues values = {{"InstanceID", TCIMValue("c1")}};
  for (const TCase& testCase : cases) {
    collection.Property(testCase.property, TType::String, testCase.value.IsArray());
    values.emplace_back(testCase.property, testCase.value);
  }
  const std::string path = builder.AddInstance("CIM_DataCollection", values);
  Open(builder.Build());
  // The value column of a name/value table 40 wide with a name column of 10: 26 wide, also when
  // the table open is a column table.
  writer.SetGeometry(0, 40, 10);

  std::vector<std::string> expected;
  const NORXNXA20::PCIMInstance instance = Instance(path);
  for (const TCase& testCase : cases) {
    const bool rowFlag = false;
    writer.BeginTableRow(rowFlag);
    writer.WriteCollectionValueCell(instance, instance->GetProperty(testCase.property, {}));
    writer.EndTableRow();
    expected.push_back(testCase.line);
  }
  EXPECT_TRUE(SameLines(Lines(), expected));
  EXPECT_TRUE(writer.columnWidths.empty());
}

}  // namespace
