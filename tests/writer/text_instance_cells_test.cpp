// Instance cells: values read from the instance or through an association, separators, the
// split onto continuation lines, the RAID-class fill and the recording of each cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/status.h"
#include "support/recording_logger.h"
#include "writer/namespace_cell_fixture.h"

namespace {

using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;
typedef TWriter::TReportProperty TReportProperty;

// Percent columns get their share of the table width less 2, for the blank and the bar that close
// each cell. Two 50 percent columns of a 40 wide table take 18 + 2 each and fill it exactly.
class TextInstanceCellTest : public TNamespaceCellTest {
 protected:
  // A column table 40 characters wide: a 50 percent column is 18 wide, a 100 percent one 38.
  void OpenDisks() {
    Open(disks.cimNamespace);
    writer.SetGeometry(0, 40);
  }

  // One row of the given cells of one instance, and the lines it wrote.
  std::vector<std::string> WriteRow(const std::string& path, const std::vector<TReportProperty>& columns) {
    const bool rowFlag = false;
    writer.BeginTableRow(rowFlag);
    for (const TReportProperty& column : columns) writer.WriteInstanceCell(Instance(path), column);
    writer.EndTableRow();
    // These are all the lines of the report so far, so a second call in the same test also returns
    // the rows of the first.
    return Lines();
  }

  // The expected lines rest on this data: sda has the model "Disk A", the aliases a1 to a3 and two
  // partitions; sdb has no partition but a file system; sdc has neither, and its model is empty.
  TDiskNamespace disks;
};

TEST_F(TextInstanceCellTest, ReadsTheInstanceAndThroughTheAssociationOneValueToALine) {
  OpenDisks();
  // The association column asks for commas, yet its values still go one to a line.
  const TReportProperty model = Column("Model", "50");
  const TReportProperty partitions = AssociationColumn("Name", "50", "CIM_DeviceLink", "CIM_DiskPartition");
  ASSERT_EQ(partitions.separator, TReportProperty::SeparatorComma);

  EXPECT_TRUE(SameLines(WriteRow(disks.sda, {model, partitions}), {
                                                                      "| Disk A             |part-1             |",
                                                                      "|                    |part-2             |",
                                                                  }));
  // There is one request per cell, in cell order. The model cell passes on its column's own comma,
  // while the association cell asks for the line break whatever its column says.
  EXPECT_EQ(writer.requestedSeparators, (std::vector<std::int32_t>{TReportProperty::SeparatorComma,
                                                                   TReportProperty::SeparatorLineBreak}));
}

// An associated instance whose value is empty or missing adds nothing to the cell: no blank line
// between the values of the others, and no cell of blank lines when all are empty.
TEST_F(TextInstanceCellTest, AssociatedInstancesWithoutAValueAddNothing) {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_DiskDrive").Key("DeviceID", TType::String);
  builder.DefineClass("CIM_DiskPartition").Key("DeviceID", TType::String).Property("Name", TType::String);
  builder.DefineAssociation("CIM_DeviceLink").Reference("Owner", "CIM_DiskDrive").Reference("Part", "CIM_DiskPartition");
  const std::string mixed = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("mixed")}});
  const std::string blank = builder.AddInstance("CIM_DiskDrive", {{"DeviceID", TCIMValue("blank")}});
  // p2 has an empty Name and p3 has none at all, and both must be skipped alike. They sit between
  // p1 and p4, so a blank line left by either would show. The second drive has just p5, whose Name
  // is empty.
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, TCIMValue>>>> parts = {
      {mixed, {{"DeviceID", TCIMValue("p1")}, {"Name", TCIMValue("part-1")}}},
      {mixed, {{"DeviceID", TCIMValue("p2")}, {"Name", TCIMValue("")}}},
      {mixed, {{"DeviceID", TCIMValue("p3")}}},
      {mixed, {{"DeviceID", TCIMValue("p4")}, {"Name", TCIMValue("part-4")}}},
      {blank, {{"DeviceID", TCIMValue("p5")}, {"Name", TCIMValue("")}}},
  };
  for (const auto& [disk, values] : parts) builder.Associate("CIM_DeviceLink", disk, builder.AddInstance("CIM_DiskPartition", values));
  Open(builder.Build());
  writer.SetGeometry(0, 40);
  const TReportProperty names = AssociationColumn("Name", "100", "CIM_DeviceLink", "CIM_DiskPartition");
  EXPECT_TRUE(SameLines(WriteRow(mixed, {names}), {"| part-1                                 |",
                                                   "| part-4                                 |"}));
  // The first two lines are still those of the row before. The cell without values adds the third:
  // it is blank, but it takes one line, since the row must still be closed by its border.
  EXPECT_TRUE(SameLines(WriteRow(blank, {names}), {"| part-1                                 |",
                                                   "| part-4                                 |",
                                                   "|                                        |"}));
}

TEST_F(TextInstanceCellTest, TriesTheSecondaryTargetOnceAndOnlyAfterAnEmptyFirstLookup) {
  struct TCase {
    const char* name;
    // A pointer to member lets the table name a disk, while the loop reads that disk's path from
    // the fixture's own data.
    std::string TDiskNamespace::*disk;
    const char* secondaryTarget;
    std::vector<std::string> lookups;
    std::vector<std::string> lines;
  };
  const std::string partitions = "CIM_DeviceLink -> CIM_DiskPartition";
  const std::string fileSystems = "CIM_DeviceLink -> CIM_FileSystem";
  // sdb appears twice: with a secondary target its file system is found, without one the cell
  // stays blank after a single lookup. The sdc case shows that a failed second lookup is not
  // followed by a third.
  const TCase cases[] = {
      {"first lookup found values", &TDiskNamespace::sda, "CIM_FileSystem", {partitions},
       {"| part-1                                 |", "| part-2                                 |"}},
      {"first lookup empty, second found", &TDiskNamespace::sdb, "CIM_FileSystem", {partitions, fileSystems},
       {"| fs-b                                   |"}},
      {"both lookups empty", &TDiskNamespace::sdc, "CIM_FileSystem", {partitions, fileSystems},
       {"|                                        |"}},
      {"no secondary target", &TDiskNamespace::sdb, "", {partitions},
       {"|                                        |"}},
  };
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Each case has its own writer, so lines do not add up across cases. The directory is declared
    // before the writer and therefore destroyed after it, while the writer's report file lies
    // inside.
    TTempDir caseDirectory;
    TCellTestWriter caseWriter;
    // The writer and the instance both get their data through this wrapper, so the lookups are
    // compared in the order they were made. Fetching the instance itself adds no entry.
    const boost::shared_ptr<TLookupLoggingNamespace> logged =
        boost::make_shared<TLookupLoggingNamespace>(disks.cimNamespace);
    caseWriter.BeginReport(logged, ReportContext(caseDirectory / "report"), "");
    caseWriter.SetGeometry(0, 40);
    const bool rowFlag = false;
    caseWriter.BeginTableRow(rowFlag);
    caseWriter.WriteInstanceCell(
        logged->GetInstance(disks.*testCase.disk, {}),
        AssociationColumn("Name", "100", "CIM_DeviceLink", "CIM_DiskPartition", testCase.secondaryTarget));
    caseWriter.EndTableRow();
    EXPECT_EQ(logged->lookups, testCase.lookups);
    EXPECT_TRUE(SameLines(SplitLines(TTextWriterTestAccess::ProducedText(caseWriter)), testCase.lines));
  }
}

TEST_F(TextInstanceCellTest, JoinsArrayElementsWithTheColumnsSeparator) {
  struct TCase {
    std::int32_t separator;
    std::vector<std::string> lines;
  };
  // The comma brings a blank with it and the dash does not. The numbers 7 and -1 give the same
  // result as the space separator, so an unexpected value still yields a readable cell and no
  // failure.
  const TCase cases[] = {
      {TReportProperty::SeparatorLineBreak,
       {"| a1                                     |", "| a2                                     |",
        "| a3                                     |"}},
      {TReportProperty::SeparatorComma, {"| a1, a2, a3                             |"}},
      {TReportProperty::SeparatorSpace, {"| a1 a2 a3                               |"}},
      {TReportProperty::SeparatorDash, {"| a1-a2-a3                               |"}},
      {7, {"| a1 a2 a3                               |"}},
      {-1, {"| a1 a2 a3                               |"}},
  };
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.separator);
    TTempDir caseDirectory;
    TCellTestWriter caseWriter;
    caseWriter.BeginReport(disks.cimNamespace, ReportContext(caseDirectory / "report"), "");
    caseWriter.SetGeometry(0, 40);
    TReportProperty aliases = Column("Aliases", "100");
    // The cast lets the table hold plain numbers, so that 7 and -1 can be put in the enum field
    // beside the named separators.
    aliases.separator = static_cast<TReportProperty::ArrayValueSeparator>(testCase.separator);
    const bool rowFlag = false;
    caseWriter.BeginTableRow(rowFlag);
    caseWriter.WriteInstanceCell(disks.cimNamespace->GetInstance(disks.sda, {}), aliases);
    caseWriter.EndTableRow();
    EXPECT_TRUE(SameLines(SplitLines(TTextWriterTestAccess::ProducedText(caseWriter)), testCase.lines));
  }
}

TEST_F(TextInstanceCellTest, AsksForSeparatorsThroughTheWriterInterface) {
  OpenDisks();
  // The column still asks for a comma. Getting " / " in the output shows that the cell joins its
  // elements with what the writer's overridable operation returns, not with a text of its own.
  writer.separatorOverride = " / ";
  EXPECT_TRUE(SameLines(WriteRow(disks.sda, {Column("Aliases", "100")}), {
                                                                             "| a1 / a2 / a3                           |",
                                                                         }));
  // Three elements have two gaps, yet there is one request: the separator is fetched once per
  // cell.
  EXPECT_EQ(writer.requestedSeparators, (std::vector<std::int32_t>{TReportProperty::SeparatorComma}));
}

TEST_F(TextInstanceCellTest, ContinuesALineBreakListUnderABlankNameColumn) {
  OpenDisks();
  // A name/value table 40 wide with a name column of 10: the value column is 26 wide.
  writer.SetGeometry(1, 40, 10);
  TReportProperty aliases = Column("Aliases", "30");  // the column's own width does not count here
  aliases.separator = TReportProperty::SeparatorLineBreak;
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  // The name cell must come first. It takes the row's first column, and the lines of a2 and a3 are
  // padded with blanks under it.
  writer.WriteTableHeaderCell(writerNamespace->GetClass("CIM_DiskDrive", {}), aliases);
  writer.WriteInstanceCell(Instance(disks.sda), aliases);
  writer.EndTableRow();
  // After the opening bar and blank, the name cell takes 10 + 2 and the value cell 26 + 2. That is
  // why a value column is the table width less the name width less 4.
  EXPECT_TRUE(SameLines(Lines(), {
                                     "| Aliases    |a1                         |",
                                     "|            |a2                         |",
                                     "|            |a3                         |",
                                 }));
}

TEST_F(TextInstanceCellTest, FillsCellsOfTheFourRaidClassesTrimmed) {
  struct TCase {
    const char* className;
    bool raid;
  };
  // The class name must match in full and in letter case: the last four names differ by case, by
  // one letter more, by one letter less or altogether, and their cells keep the blanks of the
  // value.
  const TCase cases[] = {
      {"ORXSG_zcLogicalDisk", true},
      {"ORXSG_zcDiskDrive", true},
      {"ORXSG_zcSCSIProtocolController", true},
      {"ORXSG_zcDiskGroup", true},
      {"orxsg_zcdiskgroup", false},
      {"ORXSG_zcDiskGroupX", false},
      {"ORXSG_zcDiskGrou", false},
      {"CIM_DiskDrive", false},
  };
  NORXNXA20::TNamespaceBuilder builder;
  std::vector<std::string> paths;
  for (const TCase& testCase : cases) {
    builder.DefineClass(testCase.className).Key("Name", TType::String);
    paths.push_back(builder.AddInstance(testCase.className, {{"Name", TCIMValue("  raid  ")}}));
  }
  Open(builder.Build());
  writer.SetGeometry(0, 40);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(cases[i].className);
    // Lines returns the whole report, so the count before the row shows that exactly one line was
    // added, and just the last line is compared.
    const std::size_t before = Lines().size();
    WriteRow(paths[i], {Column("Name", "100")});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), before + 1);
    // The row itself starts with one blank, so a value that keeps its two leading blanks shows
    // three. Its trailing blanks cannot be told from the padding in either case.
    EXPECT_EQ(lines.back(), cases[i].raid ? "| raid                                   |"
                                          : "|   raid                                 |");
  }
}

// The row is left open on purpose: EndTableRow empties the recorded widths, and this test has to
// look at them.
TEST_F(TextInstanceCellTest, RecordsEveryCellByInsertingOnly) {
  OpenDisks();
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  writer.WriteInstanceCell(Instance(disks.sdc), Column("Model", "50"));  // empty value
  writer.WriteInstanceCell(Instance(disks.sda), Column("DeviceID", "25"));
  // An entry already under the next number keeps its width and text.
  writer.columnWidths[3] = 5;
  writer.continuationText[3] = "kept";
  // On its own this cell would record the width 8, from 25 percent of 40 less 2, and the rest of
  // its list as continuation text. The entries placed under 3 win over both, and the column number
  // still moves on to 4.
  TReportProperty aliases = Column("Aliases", "25");
  aliases.separator = TReportProperty::SeparatorLineBreak;
  writer.WriteInstanceCell(Instance(disks.sda), aliases);

  EXPECT_EQ(writer.nextColumn, 4);
  // Column 1 is 20 - 2 and column 2 is 10 - 2. The empty value has a width recorded all the same,
  // because later lines need it for padding, but cells that fit on one line leave no continuation
  // text.
  EXPECT_EQ(writer.columnWidths, (std::map<std::int32_t, std::int32_t>{{1, 18}, {2, 8}, {3, 5}}));
  EXPECT_EQ(writer.continuationText, (std::map<std::int32_t, std::string>{{3, "kept"}}));
}

TEST_F(TextInstanceCellTest, TakesItsWidthFromTheTableKind) {
  struct TCase {
    std::int32_t mode;
    std::int32_t tableWidth;
    std::int32_t nameWidth;
    const char* percent;
    std::int32_t width;
  };
  // In a name/value table the width is 200 - 60 - 4 = 136 and the percent is not even parsed, so a
  // bad one is not refused. Otherwise it is the share less 2: 10 percent of 200 gives 18, 33
  // percent of 150 gives 49.5 - 2, and 0 percent gives -2, which is not raised to zero.
  const TCase cases[] = {
      {1, 200, 60, "10", 136},  // name/value: the column's percent does not count
      {1, 200, 60, "not a percent", 136},
      {0, 200, 0, "10", 18},
      {0, 150, 0, "33", 47},  // 47.5 truncated
      {0, 200, 0, "0", -2},
  };
  OpenDisks();
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.percent);
    writer.SetGeometry(testCase.mode, testCase.tableWidth, testCase.nameWidth);
    const bool rowFlag = false;
    writer.BeginTableRow(rowFlag);
    writer.WriteInstanceCell(Instance(disks.sdc), Column("Model", testCase.percent));
    // The width has to be read before EndTableRow empties the map. That emptying also lets the
    // next case record its own width under 1, since an existing entry would be kept.
    EXPECT_EQ(writer.columnWidths.at(1), testCase.width);
    writer.EndTableRow();
  }
}

TEST_F(TextInstanceCellTest, WritesAndRecordsNothingWhenTheCellFailsBeforeWriting) {
  OpenDisks();
  TRecordingLogger logger;
  const bool rowFlag = false;
  writer.BeginTableRow(rowFlag);
  // A good cell goes first, so that the row holds text, a width and a column number that a failing
  // cell could disturb.
  writer.WriteInstanceCell(Instance(disks.sda), Column("Model", "50"));
  const std::string before = Text();

  EXPECT_THROW(writer.WriteInstanceCell(Instance(disks.sda), Column("Model", "wide")), NORXNXA20::TNXAException);
  EXPECT_THROW(writer.WriteInstanceCell(NORXNXA20::PCIMInstance(), Column("Model", "50")),
               NORXNXA20::TNXAException);  // the assertion handler refuses the empty pointer

  // For this to hold, a cell must work out its width and check its instance before it writes text
  // or takes a column number. A failed cell then leaves the open row ready for the next one.
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(writer.nextColumn, 2);
  EXPECT_EQ(writer.columnWidths.size(), 1u);
}

TEST_F(TextInstanceCellTest, EscapeTextChangesNothing) {
  // Plain text has no markup to protect, so even the bar that also draws the table frame goes
  // through as it is.
  EXPECT_EQ(writer.EscapeText("a|b<c>d&e"), "a|b<c>d&e");
  EXPECT_EQ(writer.EscapeText(""), "");
}

}  // namespace
