// Property values as the report library reads them: from the instance, and through associations.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/nxacore/cim_model.h"
#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
// Compares the text that GetPropertyValue and GetPropertyValueFromAssociation return with the
// expected joined text. The fixture opens the writer on a shared disk namespace before each test.
// Tests that need classes of their own build a namespace, and most then call Open again before
// they look up an instance by its path; the firmware test instead takes its instances straight
// from the namespace it built.
typedef TCIMValue::TType TType;

class PropertyValuesTest : public TNamespaceCellTest {
 protected:
  void SetUp() override { Open(disks.cimNamespace); }
  // Constructed with the fixture, before SetUp runs, so the namespace exists when Open takes it.
  TDiskNamespace disks;
};

TEST_F(PropertyValuesTest, ReadsTheInstancesOwnValue) {
  struct TCase {
    const char* name;
    const char* separator;
    const char* value;
  };
  // The separator stands between elements only: three aliases take two of them, and an empty
  // separator runs them together. A property without a value and one that is not declared both
  // read as empty text rather than failing.
  const TCase cases[] = {
      {"Model", ", ", "Disk A"},
      {"Aliases", ", ", "a1, a2, a3"},
      {"Aliases", " \v ", "a1 \v a2 \v a3"},
      {"Aliases", "", "a1a2a3"},
      {"Vendor", ", ", ""},   // declared, no value
      {"Serial", ", ", ""},   // not declared
  };
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(writer.GetPropertyValue(Instance(disks.sda), testCase.name, testCase.separator), testCase.value);
  }
}

TEST_F(PropertyValuesTest, ReadsAssociatedInstancesInTheOrderOfTheAssociations) {
  struct TCase {
    // Points into the fixture's disks, which outlive the table.
    const std::string* path;
    const char* associationClass;
    const char* target;
    const char* value;
  };
  // An empty association class gives sda the same two partitions as naming CIM_DeviceLink does. A
  // target or association class that matches nothing gives an empty text, not an error.
  const TCase cases[] = {
      {&disks.sda, "CIM_DeviceLink", "CIM_DiskPartition", "part-1 / part-2"},
      {&disks.sda, "", "CIM_DiskPartition", "part-1 / part-2"},
      {&disks.sda, "CIM_DeviceLink", "CIM_FileSystem", ""},
      {&disks.sdb, "CIM_DeviceLink", "CIM_FileSystem", "fs-b"},
      {&disks.sdb, "CIM_DeviceLink", "CIM_ManagedElement", "fs-b"},  // a super class takes its subclasses
      {&disks.sdc, "CIM_DeviceLink", "CIM_DiskPartition", ""},
      {&disks.sda, "CIM_OtherLink", "CIM_DiskPartition", ""},
  };
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.associationClass) + " " + testCase.target);
    EXPECT_EQ(writer.GetPropertyValueFromAssociation(Instance(*testCase.path), "Name", testCase.associationClass,
                                                     testCase.target, " / "),
              testCase.value);
  }
}

TEST_F(PropertyValuesTest, AssociatedInstancesWithoutTheValueAddNoEmptyPiece) {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Disk").Key("Id", TType::String);
  builder.DefineClass("CIM_Part").Key("Id", TType::String).Property("Names", TType::String, true);
  builder.DefineAssociation("CIM_Link").Reference("Whole", "CIM_Disk").Reference("Part", "CIM_Part");
  const std::string disk = builder.AddInstance("CIM_Disk", {{"Id", TCIMValue("d")}});
  const std::vector<TCIMValue> twoNames = {TCIMValue("n1"), TCIMValue("n2")};
  const std::vector<std::string> parts = {
      builder.AddInstance("CIM_Part", {{"Id", TCIMValue("p1")}}),
      builder.AddInstance("CIM_Part", {{"Id", TCIMValue("p2")}, {"Names", TCIMValue::Array(TType::String, twoNames)}}),
      builder.AddInstance("CIM_Part", {{"Id", TCIMValue("p3")}, {"Names", TCIMValue::Array(TType::String, {})}}),
      builder.AddInstance("CIM_Part", {{"Id", TCIMValue("p4")}, {"Names", TCIMValue::Array(TType::String, {"n4"})}}),
  };
  // The order of these calls is the order of the result. p1 has no Names and p3 has an empty
  // array, so they add nothing; p2 gives n1 and n2, p4 gives n4, and the one separator joins
  // elements and instances alike into "n1,n2,n4" with no doubled comma.
  for (const std::string& part : parts) builder.Associate("CIM_Link", disk, part);
  Open(builder.Build());
  EXPECT_EQ(writer.GetPropertyValueFromAssociation(Instance(disk), "Names", "CIM_Link", "CIM_Part", ","), "n1,n2,n4");
}

TEST_F(PropertyValuesTest, JoinsALargeArrayWhole) {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Big").Key("Id", TType::String).Property("Items", TType::String, true);
  std::vector<TCIMValue> items;
  std::string expected;
  // Builds the array and its expected text side by side, item0 to item99999, with a separator
  // before each item but the first, so a result cut short anywhere differs.
  for (int i = 0; i < 100000; ++i) {
    items.emplace_back("item" + std::to_string(i));
    if (i > 0) expected += " \v ";
    expected += "item" + std::to_string(i);
  }
  const std::string path =
      builder.AddInstance("CIM_Big", {{"Id", TCIMValue("b")}, {"Items", TCIMValue::Array(TType::String, items)}});
  Open(builder.Build());
  EXPECT_EQ(writer.GetPropertyValue(Instance(path), "Items", " \v "), expected);
}

// The firmware's MM/DD/YYYY reads as a date no reader takes the wrong way round; what is not such
// a date stays as the firmware wrote it.
TEST_F(PropertyValuesTest, FirmwareDateReadsAsYearMonthDay) {
  // 03/11/2025 is month 03, day 11, and is turned round to 2025-03-11. Month 13 and day 00 are out
  // of range, 3/11/2025 and 03/11/25 lack digits, and ab/cd/efgh has the shape but no digits, so
  // these stay as they are, as does a date already in year-first order.
  const std::pair<const char*, const char*> cases[] = {
      {"03/11/2025", "2025-03-11"}, {"12/31/1999", "1999-12-31"}, {"13/11/2025", "13/11/2025"},
      {"03/00/2025", "03/00/2025"}, {"3/11/2025", "3/11/2025"},   {"2025-03-11", "2025-03-11"},
      {"03/11/25", "03/11/25"},     {"ab/cd/efgh", "ab/cd/efgh"},
  };
  NORXNXA20::TNamespaceBuilder builder("root/firmware");
  builder.DefineClass("CIM_ComputerSystem").Key("Name", TType::String).Property("BIOSReleaseDate", TType::String);
  // The written text serves as the key as well; it differs in each row, so the instances stay
  // distinct.
  for (const auto& [written, shown] : cases) builder.AddInstance("CIM_ComputerSystem", {{"Name", written}, {"BIOSReleaseDate", written}});
  const NORXNXA20::PCIMNamespace cimNamespace = builder.Build();
  const auto instances = cimNamespace->GetInstances("CIM_ComputerSystem", NORXNXA20::TCIMContext());
  // The loop below indexes cases by instance number, so a wrong count must stop the test here. It
  // also relies on the instances coming back in the order they were added.
  ASSERT_EQ(instances.size(), std::size(cases));
  for (std::size_t i = 0; i < instances.size(); ++i) {
    EXPECT_EQ(writer.GetPropertyValue(instances[i], "BIOSReleaseDate", ", "), cases[i].second) << cases[i].first;
  }
}

// A unit formats numbers only: text under a property that a unit is declared for reads as the
// text, escaped, scalar or array, while numbers under the same declaration take the unit.
TEST_F(PropertyValuesTest, TextInADeclaredUnitReadsAsItsText) {
  NORXNXA20::TNamespaceBuilder builder("root/units");
  // Two classes of the same shape and the same unit qualifiers, differing only in the type of Size
  // and Sizes, so a difference in the results comes from the type.
  for (const auto& [className, type] : {std::pair{"CIM_DiskDrive", TType::String}, std::pair{"CIM_DiskPartition", TType::UnsignedInteger}}) {
    builder.DefineClass(className)
        .Key("DeviceID", TType::String)
        .Property("Size", type)
        .PropertyQualifier("PUnit", TCIMValue("byte"))
        .Property("Sizes", type, true)
        .PropertyQualifier("PUnit", TCIMValue("byte"));
  }
  const std::string text = builder.AddInstance(
      "CIM_DiskDrive", {{"DeviceID", "text"},
                        {"Size", TCIMValue("2048\x01")},
                        {"Sizes", TCIMValue::Array(TType::String, {TCIMValue("1024"), TCIMValue("a\x1B")})}});
  const std::string number = builder.AddInstance(
      "CIM_DiskPartition",
      {{"DeviceID", "number"},
       {"Size", TCIMValue::Unsigned(2048)},
       {"Sizes", TCIMValue::Array(TType::UnsignedInteger, {TCIMValue::Unsigned(1024), TCIMValue::Unsigned(512)})}});
  Open(builder.Build());
  // The text starts with digits, yet it is not turned into "2 KiB"; the control byte 01 is shown
  // as the four characters \x01.
  EXPECT_EQ(writer.GetPropertyValue(Instance(text), "Size", ", "), "2048\\x01");
  EXPECT_EQ(writer.GetPropertyValue(Instance(text), "Sizes", ", "), "1024, a\\x1B");
  EXPECT_EQ(writer.GetPropertyValue(Instance(number), "Size", ", "), "2 KiB");
  // The unit is chosen for each element: 1024 bytes make 1 KiB, while 512 falls short of 1024 and
  // stays in bytes.
  EXPECT_EQ(writer.GetPropertyValue(Instance(number), "Sizes", ", "), "1 KiB, 512 B");
}

}  // namespace
