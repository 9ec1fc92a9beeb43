// Name/value property cells: the value of a host property object, whole, in the value column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;

class TextPropertyCellTest : public TNamespaceCellTest {
 protected:
  // One row holding only the value cell of the instance's property.
  std::vector<std::string> WriteValueRow(const std::string& path, const std::string& name) {
    // Returns all lines written so far, not just the new row. A test that writes several rows can
    // ignore the earlier results and check the last one.
    const NORXNXA20::PCIMInstance instance = Instance(path);
    const bool rowFlag = false;
    writer.BeginTableRow(rowFlag);
    writer.WritePropertyValueCell(instance, instance->GetProperty(name, {}));
    writer.EndTableRow();
    return Lines();
  }
};

// The value column is the table width less the name column and four border and padding characters:
// 40 - 10 - 4 = 26. The table mode, first argument of SetGeometry, makes no difference to it.
TEST_F(TextPropertyCellTest, FillsTheValueColumnWhateverTableIsOpen) {
  TDiskNamespace disks;
  Open(disks.cimNamespace);
  // A table 40 wide with a name column of 10: the value column is 26 wide in either mode.
  writer.SetGeometry(1, 40, 10);
  WriteValueRow(disks.sda, "Model");
  writer.SetGeometry(0, 40, 10);
  // The second call returns the row written in mode 1 followed by the one written in mode 0.
  EXPECT_TRUE(SameLines(WriteValueRow(disks.sda, "Model"), {
                                                               "| Disk A                     |",
                                                               "| Disk A                     |",
                                                           }));
}

// The elements are joined with no space after the comma, and the joined text of 8 characters is
// then padded to 26 like a single value.
TEST_F(TextPropertyCellTest, JoinsArrayElementsWithABareComma) {
  TDiskNamespace disks;
  Open(disks.cimNamespace);
  writer.SetGeometry(1, 40, 10);
  EXPECT_TRUE(SameLines(WriteValueRow(disks.sda, "Aliases"), {"| a1,a2,a3                   |"}));
}

// The note has 30 characters for a column of 26, so it pushes the right border out by four instead
// of being cut. The vertical tab, which splits a recorded cell, becomes a plain space here.
TEST_F(TextPropertyCellTest, WritesALongOrBrokenValueWholeWithoutContinuationLines) {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Note").Key("Id", TType::String).Property("Text", TType::String);
  const std::string longNote =
      builder.AddInstance("CIM_Note", {{"Id", TCIMValue("1")}, {"Text", TCIMValue("a value longer than the column")}});
  const std::string brokenNote = builder.AddInstance("CIM_Note", {{"Id", TCIMValue("2")}, {"Text", TCIMValue("up\vdown")}});
  Open(builder.Build());
  writer.SetGeometry(1, 40, 10);
  WriteValueRow(longNote, "Text");
  WriteValueRow(brokenNote, "Text");
  EXPECT_TRUE(SameLines(Lines(), {
                                     "| a value longer than the column |",
                                     "| up down                    |",
                                 }));
  // The column counter has not moved and no width is stored: this cell is written without being
  // recorded, so EndTableRow finds nothing to continue below it.
  EXPECT_EQ(writer.nextColumn, 1);
  EXPECT_TRUE(writer.columnWidths.empty());
}

TEST_F(TextPropertyCellTest, FillsValuesOfTheRaidClassesTrimmed) {
  struct TCase {
    const char* className;
    const char* line;
  };
  // The first four class names have their values trimmed. The match takes the whole name and its
  // case: the upper-case spelling and the name with a 2 at its end keep their two leading spaces.
  const TCase cases[] = {
      {"ORXSG_zcLogicalDisk", "| raid                       |"},
      {"ORXSG_zcDiskDrive", "| raid                       |"},
      {"ORXSG_zcSCSIProtocolController", "| raid                       |"},
      {"ORXSG_zcDiskGroup", "| raid                       |"},
      {"ORXSG_ZCDISKDRIVE", "|   raid                     |"},
      {"ORXSG_zcDiskDrive2", "|   raid                     |"},
  };
  NORXNXA20::TNamespaceBuilder builder;
  std::vector<std::string> paths;
  for (const TCase& testCase : cases) {
    builder.DefineClass(testCase.className).Key("Name", TType::String);
    // The value has two spaces on each side. In the output only the leading ones can be told from
    // the padding, so those are what the expected lines show.
    paths.push_back(builder.AddInstance(testCase.className, {{"Name", TCIMValue("  raid  ")}}));
  }
  Open(builder.Build());
  writer.SetGeometry(1, 40, 10);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    WriteValueRow(paths[i], "Name");
    expected.push_back(cases[i].line);
  }
  // One comparison is enough for all classes, because Lines returns the rows in the order they
  // were written.
  EXPECT_TRUE(SameLines(Lines(), expected));
}

}  // namespace
