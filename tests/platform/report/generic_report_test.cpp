// The generic report: sections, their tables and nested sections, written through a text writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;
typedef TReportParameters::TReportClass TReportClass;
typedef TReportParameters::TInstanceSorter::TSortKey TSortKey;
typedef TWriter::TReportProperty TReportProperty;

// The percent is a string, as the report parameters hold it. An empty label leaves the header text
// to the property's display name.
TReportProperty ReportColumn(const std::string& name, const std::string& percent, const std::string& label = "") {
  TReportProperty property;
  property.propertyName = name;
  property.columnWidth = percent;
  property.label = label;
  property.separator = TReportProperty::SeparatorComma;
  property.flag = false;
  return property;
}

// Descending turns the whole order round. Numeric compares values as numbers and puts those that
// are not numbers after them in ascending order.
TSortKey SortKey(const std::string& name, bool descending, bool numeric) {
  TSortKey key;
  key.key = name;
  key.flag1 = descending;
  key.flag2 = numeric;
  return key;
}

// Builds a plain section: number1 at 0 sets no limit on the rows, and sorting, nested sections, a
// width of its own and the note for an empty table are added by the tests that need them.
TReportClass Section(const std::string& className, const std::string& heading, bool headerRow,
                     std::vector<TReportProperty> columns) {
  TReportClass section;
  section.text1 = className;
  section.text2 = heading;
  section.flag1 = headerRow;
  section.flag2 = false;
  section.number1 = 0;
  section.properties = std::move(columns);
  section.flag3 = false;
  section.flag4 = false;
  section.flag5 = false;
  section.number2 = 0;
  return section;
}

// The width is a percent of a line of 200 characters, so "20" gives a table 40 characters wide
// inside its borders. flag1 starts as true, which allows sub-headings; tests that compare bare
// tables turn it off.
TReportParameters Report(const std::string& title, const std::string& widthPercent, bool emptySections) {
  TReportParameters parameters;
  parameters.flag1 = true;
  parameters.text1 = title;
  parameters.text2 = widthPercent;
  parameters.flag2 = emptySections;
  return parameters;
}

// The tests fill a TReportParameters with the helpers above, open the writer on a namespace, call
// WriteGenericReport once and compare the whole text line by line, so blank lines and borders
// count as much as values. GoogleTest makes a new fixture for each test, so neither the writer nor
// the disks carry anything over.
class GenericReportTest : public TNamespaceCellTest {
 protected:
  TDiskNamespace disks;
};

// Column percents come from the labels and values, not from the records: each column as wide as
// its widest text needs, the rest of the table shared in proportion.
TEST_F(GenericReportTest, WritesEachSectionAsATableWithItsNestedSectionsAfterIt) {
  TReportParameters parameters = Report("Storage", "20", false);
  // The heading is empty, yet the sub-heading "Disk drives" is expected, so it has to come from
  // the namespace, as does "Disk model" for the unlabelled Model column. "Device" is the column's
  // own label and wins over the property's names.
  TReportClass drives = Section("CIM_DiskDrive", "", true, {ReportColumn("DeviceID", "50", "Device"), ReportColumn("Model", "50")});
  // Descending order puts sdc first, the reverse of the order the unsorted tables below show.
  drives.sorter.keys.push_back(SortKey("DeviceID", true, false));
  TReportClass partitions = Section("CIM_DiskPartition", "Partitions", true, {ReportColumn("DeviceID", "50"), ReportColumn("Name", "50")});
  // text4 names the association that leads from the rows of the outer section to the instances of
  // the nested one. The nested table comes after the complete table of drives, not between its
  // rows.
  partitions.text4 = "CIM_DeviceLink";
  drives.nestedClasses.push_back(partitions);
  TReportClass fileSystems = Section("CIM_FileSystem", "File systems", false, {ReportColumn("Name", "100")});
  // A section's own width replaces the report's: 30 percent of 200 is 60 characters, while the
  // other tables keep 40.
  fileSystems.text3 = "30";
  parameters.classes.push_back(drives);
  // Empty sections are not asked for, so this one leaves no heading, border or blank line behind.
  parameters.classes.push_back(Section("CIM_ManagedElement", "", true, {ReportColumn("DeviceID", "100")}));  // no instances
  // An unknown class is passed over in the same way and does not stop the report: the file systems
  // after it are still written.
  parameters.classes.push_back(Section("CIM_Unknown", "", true, {ReportColumn("DeviceID", "100")}));  // no such class
  parameters.classes.push_back(fileSystems);
  Open(disks.cimNamespace);

  writer.WriteGenericReport(parameters);

  EXPECT_TRUE(SameLines(Lines(), {
                                     "  Storage",
                                     "  Disk drives",
                                     "+----------------------------------------+",
                                     "| Device         |Disk model             |",
                                     "|----------------------------------------|",
                                     "| sdc            |                       |",
                                     "| sdb            |Disk B                 |",
                                     "| sda            |Disk A                 |",
                                     "+----------------------------------------+",
                                     "",
                                     "  Partitions",
                                     "+----------------------------------------+",
                                     "| DeviceID             |Name            |",
                                     "|----------------------------------------|",
                                     "| sda1                 |part-1          |",
                                     "| sda2                 |part-2          |",
                                     "+----------------------------------------+",
                                     "",
                                     "  File systems",
                                     "+------------------------------------------------------------+",
                                     "| fs-b                                                       |",
                                     "+------------------------------------------------------------+",
                                     "",
                                 }));
}

// A header row shows each label escaped once: a column's own label that an escape changes is
// not handed to the writer already escaped.
TEST_F(GenericReportTest, EscapesEachHeaderLabelOnce) {
  TReportParameters parameters = Report("", "20", false);
  parameters.flag1 = false;  // no sub-headings
  // The bell character has to read \x07 and the backslash \x5C. A second escape would also change
  // the backslash made by the first, giving Dev\x5Cx07ice.
  parameters.classes.push_back(Section("CIM_DiskDrive", "", true,
                                       {ReportColumn("DeviceID", "50", "Dev\x07ice"), ReportColumn("Model", "50", "a\\b")}));
  Open(disks.cimNamespace);

  writer.WriteGenericReport(parameters);

  EXPECT_TRUE(SameLines(Lines(), {
                                     "+----------------------------------------+",
                                     "| Dev\\x07ice         |a\\x5Cb            |",
                                     "|----------------------------------------|",
                                     "| sda                |Disk A            |",
                                     "| sdb                |Disk B            |",
                                     "| sdc                |                  |",
                                     "+----------------------------------------+",
                                     "",
                                 }));
}

// A label broken over header rows is escaped once too: each of its lines as it reads.
TEST_F(GenericReportTest, EscapesAHeaderLabelBrokenOverRowsOnce) {
  TReportParameters parameters = Report("", "20", false);
  parameters.flag1 = false;  // no sub-headings
  // Both labels are too long for their cells and break at a space into two header rows. The
  // escaped form is what takes up room: the bell character counts as the four characters of \x07.
  parameters.classes.push_back(Section("CIM_DiskDrive", "", true,
                                       {ReportColumn("DeviceID", "50", "Dev\x07ice of the drive"),
                                        ReportColumn("Model", "50", "Model\\name of the drive")}));
  Open(disks.cimNamespace);

  writer.WriteGenericReport(parameters);

  EXPECT_TRUE(SameLines(Lines(), {
                                     "+----------------------------------------+",
                                     "| Dev\\x07ice of    |Model\\x5Cname of    |",
                                     "| the drive        |the drive           |",
                                     "|----------------------------------------|",
                                     "| sda              |Disk A              |",
                                     "| sdb              |Disk B              |",
                                     "| sdc              |                    |",
                                     "+----------------------------------------+",
                                     "",
                                 }));
}

TEST_F(GenericReportTest, WritesAnEmptySectionWithItsNoteWhenAskedTo) {
  TReportParameters parameters = Report("", "20", true);
  parameters.flag1 = false;  // no sub-headings
  TReportClass drives = Section("CIM_DiskDrive", "", false, {ReportColumn("DeviceID", "100")});
  // number1 limits the rows and applies after the sort: of sdc, sdb and sda in descending order,
  // sdc alone is left. Cutting before the sort would keep sda, whose partitions would then fill
  // the nested table.
  drives.number1 = 1;
  drives.sorter.keys.push_back(SortKey("DeviceID", true, false));  // the one row is sdc
  TReportClass partitions = Section("CIM_DiskPartition", "", false, {ReportColumn("Name", "100")});
  partitions.text4 = "CIM_DeviceLink";  // only sda has partitions, and the limit leaves it out
  // text5 stands in a row of its own in place of the missing instances, within the usual borders.
  partitions.text5 = "No partitions found";
  drives.nestedClasses.push_back(partitions);
  parameters.classes.push_back(drives);
  Open(disks.cimNamespace);

  writer.WriteGenericReport(parameters);

  EXPECT_TRUE(SameLines(Lines(), {
                                     "+----------------------------------------+",
                                     "| sdc                                    |",
                                     "+----------------------------------------+",
                                     "",
                                     "+----------------------------------------+",
                                     "| No partitions found                    |",
                                     "+----------------------------------------+",
                                     "",
                                 }));
}

// Only the order of the ids is compared, since the table shows Id and not the Size it is sorted
// by.
TEST_F(GenericReportTest, SortsRowsByTextOrByNumberKeepingTiesInNamespaceOrder) {
  struct TCase {
    const char* name;
    std::vector<TSortKey> keys;
    std::vector<std::string> ids;
  };
  // As text, "10" and "100" come before "9", so d1 is nearly last; as numbers 9 comes first. d2
  // and d5 both hold 10 and stay in that order even when descending, where "x" moves to the front.
  // With Id descending as the second key the tie is decided by it, and d5 comes before d2.
  const TCase cases[] = {
      {"no keys", {}, {"d1", "d2", "d3", "d4", "d5"}},
      {"text", {SortKey("Size", false, false)}, {"d2", "d5", "d4", "d1", "d3"}},
      {"numbers, then the rest by text", {SortKey("Size", false, true)}, {"d1", "d2", "d5", "d4", "d3"}},
      {"numbers descending", {SortKey("Size", true, true)}, {"d3", "d4", "d2", "d5", "d1"}},
      {"two keys", {SortKey("Size", false, true), SortKey("Id", true, false)}, {"d1", "d5", "d2", "d4", "d3"}},
  };
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Disk").Key("Id", TType::String).Property("Size", TType::String);
  const char* sizes[] = {"9", "10", "x", "100", "10"};
  // Instances are added as d1 to d5, which is the order that ties and the case without keys must
  // show.
  for (int i = 0; i < 5; ++i) {
    builder.AddInstance("CIM_Disk", {{"Id", TCIMValue("d" + std::to_string(i + 1))}, {"Size", TCIMValue(sizes[i])}});
  }
  const NORXNXA20::PCIMNamespace cimNamespace = builder.Build();
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A directory and a writer of its own for each case keep the text of earlier cases out of the
    // comparison.
    TTempDir caseDirectory;
    TCellTestWriter caseWriter;
    caseWriter.BeginReport(cimNamespace, ReportContext(caseDirectory / "report"), "");
    TReportParameters parameters = Report("", "5", false);
    parameters.flag1 = false;
    TReportClass disk = Section("CIM_Disk", "", false, {ReportColumn("Id", "100")});
    disk.sorter.keys = testCase.keys;
    parameters.classes.push_back(disk);
    caseWriter.WriteGenericReport(parameters);

    std::vector<std::string> expected = {"+----------+"};
    // The width of 5 percent is 10 characters: a leading space, the two of the id and seven of
    // padding.
    for (const std::string& id : testCase.ids) expected.push_back("| " + id + "       |");
    expected.push_back("+----------+");
    expected.push_back("");
    EXPECT_TRUE(SameLines(SplitLines(TTextWriterTestAccess::ProducedText(caseWriter)), expected));
  }
}

// flag1 still allows headings here, but with an empty title there is nothing to head, so not even
// a blank line may appear.
TEST_F(GenericReportTest, WritesNothingForAReportWithoutTitleOrSections) {
  Open(disks.cimNamespace);
  writer.WriteGenericReport(Report("", "", false));
  EXPECT_EQ(Text(), "");
}

}  // namespace
