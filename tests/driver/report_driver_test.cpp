// The report driver's operations, in order, as a recording writer sees them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/status.h"
#include "platform/nxacore/cim_model.h"
#include "report/report.h"
#include "tests/driver/fixture_namespace.h"
#include "tests/driver/recording_writer.h"

namespace {

using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;
typedef TCIMValue::TType TType;
typedef std::vector<std::string> TLines;

// The filename given here comes back in the log as "filename=out" on the BeginReport line.
TCIMContext Context() { return TCIMContext{{"filename", TCIMValue("out")}}; }

// Each call makes its own report and writer, so runs share nothing but the namespace passed in. An
// exception from Write would lose the log with the local writer, which is why the tests of
// exceptions build their own.
TLines RecordRun(const PCIMNamespace& cimNamespace) {
  TReport report(cimNamespace, Context(), "/opt/root");
  TRecordingWriter writer;
  report.Write(&writer, Context());
  return writer.log;
}

// The lines of the section headed title, up to the next section heading.
TLines Section(const TLines& log, const std::string& title) {
  // The result starts with the heading line itself, so a section's first operation is at index 1.
  // A title that does not occur gives an empty list.
  TLines lines;
  bool inside = false;
  for (const std::string& line : log) {
    // The trailing space belongs to the prefix, and "WriteSubsectionHeading" does not match it, so
    // subsections stay inside their section. The title is then compared whole, so a longer title
    // that merely begins the same way does not open the section.
    if (line.rfind("WriteSectionHeading ", 0) == 0) {
      if (inside) break;
      inside = line == "WriteSectionHeading " + title;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

TLines Headings(const TLines& log) {
  TLines headings;
  for (const std::string& line : log) {
    // The prefix "WriteSectionHeading " is 20 characters long with its space; what remains is the
    // title.
    if (line.rfind("WriteSectionHeading ", 0) == 0) headings.push_back(line.substr(20));
  }
  return headings;
}

// Makes one text of a log so that a whole section can be compared with one literal. Every line
// gets a newline, the last included, so expected texts end in one too.
std::string Joined(const TLines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A namespace with no class at all, the least input the report has to cope with.
PCIMNamespace Empty() { return NORXNXA20::TNamespaceBuilder("root/empty").Build(); }

// Partitions and a file system, but no disk drive to show them with.
PCIMNamespace WithoutDisks() {
  NORXNXA20::TNamespaceBuilder builder("root/nodisk");
  NDriverFixture::DefineStorageClasses(builder);
  // AddInstance returns the text by which Associate names the two ends, so both instances must be
  // added before they are linked.
  const std::string partition = builder.AddInstance("CIM_DiskPartition", {{"DeviceID", "md0p1"}});
  const std::string fileSystem = builder.AddInstance("CIM_FileSystem", {{"Name", "/dev/md0p1"}});
  builder.Associate("CIM_ResidesOnExtent", partition, fileSystem);
  return builder.Build();
}

// One class that the report has no section for, with one instance. The "DisplayName" qualifier
// supplies the heading, and the two counts of one reappear in the title section's facts.
PCIMNamespace OnlyUnknown() {
  NORXNXA20::TNamespaceBuilder builder("root/other");
  builder.DefineClass("Acme_Gadget").Key("Id", TType::UnsignedInteger).Qualifier("DisplayName", "Gadgets");
  builder.AddInstance("Acme_Gadget", {{"Id", TCIMValue::Unsigned(7)}});
  return builder.Build();
}

TEST(ReportDriverOrder, EveryNamespaceGivesASoundOrder) {
  const struct {
    const char* name;
    PCIMNamespace cimNamespace;
  } cases[] = {
      {"small machine", NDriverFixture::SmallMachine()},
      {"empty", Empty()},
      {"without disks", WithoutDisks()},
      {"only unknown classes", OnlyUnknown()},
  };
  for (const auto& fixture : cases) {
    const TLines log = RecordRun(fixture.cimNamespace);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // faults themselves.
    EXPECT_EQ(TLines(), FindOrderFaults(log)) << fixture.name;
    // This must stop the test, because front on an empty vector is undefined.
    ASSERT_FALSE(log.empty()) << fixture.name;
    EXPECT_EQ(log.front().rfind("BeginReport ", 0), 0u) << fixture.name;
    EXPECT_EQ(Headings(log).back(), "Summary") << fixture.name;
  }
}

// Each log holds one mistake, and only the first fault is compared, since a mistake can have a
// consequence. A cell directly in a table, for instance, gives "cell outside a row" and then, as
// the log ends there, "a table is left open at the end".
TEST(ReportDriverOrder, TheCheckerFindsEachKindOfFault) {
  const struct {
    TLines log;
    std::string fault;
  } cases[] = {
      {{"WriteSectionHeading A"}, "the first operation is not BeginReport"},
      {{"BeginReport", "BeginTableRow"}, "row outside a table or inside a row"},
      {{"BeginReport", "BeginTable 100", "WriteValueCell x = 1"}, "cell outside a row"},
      {{"BeginReport", "BeginTable 100", "BeginNameValueTable 100 30"}, "table opened inside a table"},
      {{"BeginReport", "BeginTable 100", "WriteSectionHeading A"}, "inside a table"},
      {{"BeginReport", "BeginTable 100", "BeginTableRow", "EndTable"}, "EndTable outside a table or inside a row"},
      {{"BeginReport", "BeginTable 100"}, "a table is left open at the end"},
  };
  for (const auto& testCase : cases) {
    const TLines faults = FindOrderFaults(testCase.log);
    ASSERT_FALSE(faults.empty()) << Joined(testCase.log);
    EXPECT_NE(faults.front().find(testCase.fault), std::string::npos) << faults.front();
  }
  // A sound log through all the states: table, row, cell, rule between rows and end. The heading
  // after EndTable would be a fault if the checker had not returned to the state outside tables.
  EXPECT_EQ(TLines(), FindOrderFaults({"BeginReport", "BeginTable 100", "BeginTableRow", "WriteValueCell x = 1",
                                       "EndTableRow", "WriteTableRule", "EndTable", "WriteSectionHeading A"}));
}

// Compares the complete list of headings, so an extra, missing or moved section fails.
// Vendor_Widget, which has no definition in the report, comes after the defined sections, but the
// processor flags come later still.
TEST(ReportDriverSections, DefinitionOrderThenOtherClassesThenSummary) {
  const TLines log = RecordRun(NDriverFixture::SmallMachine());
  EXPECT_EQ(log.front(), "BeginReport root/test 'Hardware inventory report' filename=out");
  EXPECT_EQ(Headings(log), (TLines{"Hardware inventory report", "Computer system", "Processors", "Storage", "Sensors",
                                   "Data collection", "Vendor_Widget", "Processor flags", "Summary"}));
}

// The machine at a glance: a grid of names and values, without a header, the name column as
// wide as the names need.
TEST(ReportDriverSections, TitleSectionSummarisesTheSystem) {
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Hardware inventory report")),
            "WriteSectionHeading Hardware inventory report\n"
            "WriteTable width 100 columns 6 94\n"
            "  row | Computer\v | alpha\n"
            "  row | Model | Box 1\n"
            "  row | Processors\v | 2 \xC3\x97 Chip\n"
            "  row | Storage | 1 \xC3\x97 1 kB disk\n");
}

// Two paths to one LUN joined by a multipath volume are one disk; a disk under LVM is a disk of
// its own, and so is a path whose multipath volume is not in the namespace.
TEST(ReportDriverSections, TheGlanceCountsAMultipathLunOnce) {
  NORXNXA20::TNamespaceBuilder builder("root/san");
  builder.DefineClass("CIM_ComputerSystem").Key("Name", TType::String);
  builder.DefineClass("CIM_DiskDrive")
      .Key("DeviceID", TType::String)
      .Property("Size", TType::UnsignedInteger)
      .Property("Holders", TType::String, true);
  builder.DefineClass("CIM_LogicalVolume").Key("DeviceID", TType::String).Property("Subsystem", TType::String);
  builder.AddInstance("CIM_ComputerSystem", {{"Name", "san"}});
  const auto disk = [&](const char* name, std::uint64_t size, const char* holder) {
    NORXNXA20::TNamespaceBuilder::TPropertyValues values = {{"DeviceID", name}, {"Size", TCIMValue::Unsigned(size)}};
    if (holder != nullptr) values.emplace_back("Holders", TCIMValue::Array(TType::String, {TCIMValue(holder)}));
    builder.AddInstance("CIM_DiskDrive", values);
  };
  disk("sdc", 2000000000000, "dm-3");
  disk("sdd", 2000000000000, "dm-3");
  disk("sde", 1000000000000, "dm-4");
  disk("sdf", 1000000000000, "dm-4");
  disk("sdg", 1000000000000, "dm-9");
  builder.AddInstance("CIM_LogicalVolume", {{"DeviceID", "dm-3"}, {"Subsystem", "mpath"}});
  builder.AddInstance("CIM_LogicalVolume", {{"DeviceID", "dm-4"}, {"Subsystem", "LVM"}});
  // The shared 2 TB disk is counted once, also in the sum: 2 + 3 × 1 gives 5 TB. Counting every
  // path would show two 2 TB disks and 7 TB in all.
  EXPECT_EQ(Joined(Section(RecordRun(builder.Build()), "Hardware inventory report")),
            "WriteSectionHeading Hardware inventory report\n"
            "WriteTable width 100 columns 5 95\n"
            "  row | Computer\v | san\n"
            "  row | Storage\v | 1 \xC3\x97 2 TB disk, 3 \xC3\x97 1 TB disk; 5 TB in all\n");
}

// The glance names the addresses by which the machine is reached: of the ports that are up,
// every address but the loopback's and the link-local ones (fe80::/10, any case).
TEST(ReportDriverSections, TheGlanceLeavesOutLinkLocalAddresses) {
  NORXNXA20::TNamespaceBuilder builder("root/net");
  builder.DefineClass("CIM_ComputerSystem").Key("Name", TType::String);
  builder.DefineClass("CIM_NetworkPort")
      .Key("DeviceID", TType::String)
      .Property("LinkState", TType::String)
      .Property("IPv4Addresses", TType::String, true)
      .Property("IPv6Addresses", TType::String, true);
  builder.AddInstance("CIM_ComputerSystem", {{"Name", "net"}});
  const auto port = [&](const char* name, const char* state, std::vector<TCIMValue> v4, std::vector<TCIMValue> v6) {
    builder.AddInstance("CIM_NetworkPort", {{"DeviceID", name},
                                            {"LinkState", state},
                                            {"IPv4Addresses", TCIMValue::Array(TType::String, v4)},
                                            {"IPv6Addresses", TCIMValue::Array(TType::String, v6)}});
  };
  // The prefix fe80::/10 fixes the first ten bits, so it runs from fe80 to febf. FEBF::2 is its
  // upper edge, in capitals, and is dropped; fec0::3 lies just beyond and is kept, as is fd00::2.
  port("eth0", "up", {TCIMValue("192.0.2.2/24")},
       {TCIMValue("fe80::1/64"), TCIMValue("FEBF::2/64"), TCIMValue("fec0::3/64"), TCIMValue("fd00::2/64")});
  port("eth1", "up", {}, {TCIMValue("fe9a::1/64")});
  port("eth2", "down", {TCIMValue("198.51.100.7/24")}, {});
  // A port left with no address is not named at all, so eth1 is missing along with eth2, whose
  // IPv4 address would be shown if the port were up.
  EXPECT_EQ(Joined(Section(RecordRun(builder.Build()), "Hardware inventory report")),
            "WriteSectionHeading Hardware inventory report\n"
            "WriteTable width 100 columns 6 94\n"
            "  row | Computer\v | net\n"
            "  row | Addresses\v | eth0 192.0.2.2/24, fec0::3/64, fd00::2/64\n");
}

// With no computer system to describe, the title section falls back to the namespace's name and
// its counts. This table has a rule after its first row, which the glance has not.
TEST(ReportDriverSections, WithoutASystemTheTitleShowsTheFacts) {
  EXPECT_EQ(Joined(Section(RecordRun(OnlyUnknown()), "Hardware inventory report")),
            "WriteSectionHeading Hardware inventory report\n"
            "WriteTable width 100 columns 43 57 rule\n"
            "  row | Namespace | root/other\n"
            "  row | Classes | 1\n"
            "  row | Instances | 1\n");
}

// A lone instance gets no subsection heading. Each property is a row of two cells, name and value,
// and both carry the name column's width, here 3 percent, the same number that opens the table.
TEST(ReportDriverSections, SingleInstanceIsOneNameValueTable) {
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Computer system")),
            "WriteSectionHeading Computer system\n"
            "BeginNameValueTable 100 3\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell CIM_ComputerSystem Name 3%\n"
            "WriteInstanceCell CIM_ComputerSystem.Name=\"alpha\" Name 3%\n"
            "EndTableRow\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell CIM_ComputerSystem Model 3%\n"
            "WriteInstanceCell CIM_ComputerSystem.Name=\"alpha\" Model 3%\n"
            "EndTableRow\n"
            "EndTable\n");
}

// With two instances each has its own table under a subsection heading taken from its key. W2 has
// no colour and so no row for it, yet its name column stays at 6 percent, so the two tables line
// up.
TEST(ReportDriverSections, UnknownClassIsNameValueTablesOfEveryPropertyItHas) {
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Vendor_Widget")),
            "WriteSectionHeading Vendor_Widget\n"
            "WriteSubsectionHeading W1\n"
            "BeginNameValueTable 100 6\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell Vendor_Widget Serial 6%\n"
            "WriteInstanceCell Vendor_Widget.Serial=\"W1\" Serial 6%\n"
            "EndTableRow\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell Vendor_Widget Colour 6%\n"
            "WriteInstanceCell Vendor_Widget.Serial=\"W1\" Colour 6%\n"
            "EndTableRow\n"
            "EndTable\n"
            "WriteSubsectionHeading W2\n"
            "BeginNameValueTable 100 6\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell Vendor_Widget Serial 6%\n"
            "WriteInstanceCell Vendor_Widget.Serial=\"W2\" Serial 6%\n"
            "EndTableRow\n"
            "EndTable\n");
}

// The class carries a display name, "Gadgets", which replaces the class name. Vendor_Widget in the
// small machine is headed by its class name instead.
TEST(ReportDriverSections, UnknownClassIsHeadedByItsDisplayName) {
  EXPECT_EQ(Headings(RecordRun(OnlyUnknown())), (TLines{"Hardware inventory report", "Gadgets", "Summary"}));
}

// The flags take many lines on a real machine and are seldom read: a section of their own at the
// end, before the summary.
TEST(ReportDriverSections, ProcessorsAreAColumnTableTheirFlagsAGridAtTheEnd) {
  // Both sections are cut from the same log, so what is missing from the first and present in the
  // second belongs to one run.
  const TLines log = RecordRun(NDriverFixture::SmallMachine());
  const TLines section = Section(log, "Processors");
  ASSERT_GE(section.size(), 4u);
  EXPECT_EQ(section[1], "WriteParameterReport");
  EXPECT_EQ(section[2], "  report width 100");
  EXPECT_EQ(section[3], "    section CIM_Processor 'Processors' width 100 with header");
  EXPECT_EQ(section[4], "      column DeviceID 6% 'Processor'");
  // No line of the section may mention "Flags", whether as a property, a label or a sort key, so
  // the flags cannot appear in both places.
  for (const std::string& line : section) EXPECT_EQ(line.find("Flags"), std::string::npos) << line;
  // The processor without flags has no row of its own in the grid.
  EXPECT_EQ(Joined(Section(log, "Processor flags")),
            "WriteSectionHeading Processor flags\n"
            "WriteTable width 100 columns 50 50 rule\n"
            "  row | Processor | Flags\n"
            "  row | CPU0 | fpu vme\n");
}

// The processor class here has no flags property at all. Its own section must still appear, and
// the summary then follows it directly, without an empty grid in between.
TEST(ReportDriverSections, WithoutFlagsThereIsNoFlagsSection) {
  NORXNXA20::TNamespaceBuilder builder("root/noflags");
  builder.DefineClass("CIM_Processor").Key("DeviceID", TType::String).Property("Microcode", TType::String);
  builder.AddInstance("CIM_Processor", {{"DeviceID", "CPU0"}, {"Microcode", "0x2b"}});
  EXPECT_EQ(Headings(RecordRun(builder.Build())), (TLines{"Hardware inventory report", "Processors", "Summary"}));
}

// Columns that no instance of the machine fills (its disks have no vendor, serial number or block
// size; its file systems no sizes) are left out, those read through associations kept.
TEST(ReportDriverSections, StorageShowsDisksThenPartitionsAndFileSystems) {
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Storage")),
            "WriteSectionHeading Storage\n"
            "WriteParameterReport\n"
            "  report sub-headed width 100\n"
            "    section CIM_DiskDrive 'Disk drives' width 100 with header by DeviceID\n"
            "      column DeviceID 8% 'Device'\n"
            "      column Model 12%\n"
            "      column Size 9%\n"
            "      column DeviceID 8% 'Partitions' via CIM_MediaPartition to CIM_DiskPartition\n"
            "      column MountPoint 8% 'Mounted on' via CIM_ResidesOnExtent to CIM_FileSystem\n"
            "WriteSecondParameterReport\n"
            "  report sub-headed width 100\n"
            "    section CIM_DiskPartition 'Partitions' width 100 with header by DeviceID\n"
            "      column DeviceID 12% 'Partition'\n"
            "      column PartitionNumber 8% 'Number'\n"
            "      column Size 12%\n"
            "      column DeviceID 10% 'Disk' via CIM_MediaPartition to CIM_DiskDrive\n"
            "      column FileSystemType 12% 'File system' via CIM_ResidesOnExtent to CIM_FileSystem\n"
            "      column MountPoint 34% 'Mount point' via CIM_ResidesOnExtent to CIM_FileSystem\n"
            "    section CIM_FileSystem 'File systems' width 100 with header by MountPoint\n"
            "      column Name 20% 'Device'\n"
            "      column DeviceID 12% 'On extent' via CIM_ResidesOnExtent to CIM_StorageExtent\n"
            "      column FileSystemType 10% 'Type'\n"
            "      column MountPoint 24% 'Mount point'\n");
}

// The same two classes that share the storage section when there is a disk now get a heading each.
// The report line has lost its "sub-headed" mark, since one section per report needs no heading of
// its own.
TEST(ReportDriverSections, WithoutDisksPartitionsAndFileSystemsHaveSectionsOfTheirOwn) {
  const TLines log = RecordRun(WithoutDisks());
  EXPECT_EQ(Headings(log), (TLines{"Hardware inventory report", "Partitions", "File systems", "Summary"}));
  const TLines partitions = Section(log, "Partitions");
  ASSERT_GE(partitions.size(), 4u);
  EXPECT_EQ(partitions[1], "WriteParameterReport");
  EXPECT_EQ(partitions[2], "  report width 100");
  EXPECT_EQ(partitions[3], "    section CIM_DiskPartition 'Partitions' width 100 with header by DeviceID");
}

// A header row, a rule, then one row per sensor; the four widths add up to 100. The sensor type
// has no value but still gets its cell, because a skipped cell would shift the reading into the
// wrong column.
TEST(ReportDriverSections, SensorsAreAColumnTableWithTheScaledReading) {
  // The last literal is split before the C because a hex escape takes in every hex digit that
  // follows it, and C is one. Joined up, it would be a different escape and not the unit.
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Sensors")),
            "WriteSectionHeading Sensors\n"
            "BeginTable 100\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell CIM_NumericSensor DeviceID 40% 'Sensor'\n"
            "WriteTableHeaderCell CIM_NumericSensor ElementName 21% 'Label'\n"
            "WriteTableHeaderCell CIM_NumericSensor SensorType 13% 'Type'\n"
            "WriteTableHeaderCell CIM_NumericSensor CurrentReading 26% 'Reading'\n"
            "EndTableRow\n"
            "WriteTableRule\n"
            "BeginTableRow\n"
            "WriteFirstLineValueCell DeviceID = hwmon0/temp1\n"
            "WriteValueCell ElementName = Core\n"
            "WriteValueCell SensorType = \n"
            "WriteSensorCell CIM_NumericSensor.DeviceID=\"hwmon0/temp1\" CurrentReading = 45.5 \xC2\xB0" "C\n"
            "EndTableRow\n"
            "EndTable\n");
}

// Only a value of eleven comma-separated fields is a sample that the collection cell regroups;
// the collection's label, which its rows already give, is no row of its own.
TEST(ReportDriverSections, DataCollectionRegroupsOnlySamples) {
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Data collection")),
            "WriteSectionHeading Data collection\n"
            "BeginNameValueTable 100 2\n"
            "BeginTableRow\n"
            "WriteNameCell Load\n"
            "WriteCollectionValueCell CIM_DataCollection.@1 Load\n"
            "EndTableRow\n"
            "EndTable\n");
}

// Each value is the sole property of a collection, so the cell operation in the section shows how
// it was classed. The number of fields decides, not their content: the reading is fourth in the
// array and eighth in the text, and both are samples.
TEST(ReportDriverSections, OnlyValuesInTheSampleFormatGoToTheCollectionCell) {
  const struct {
    const char* what;
    TCIMValue value;
    bool sample;
  } cases[] = {
      {"an array of eleven fields", TCIMValue::Array(TType::String, {"14", ":40", ":00 UTC", "1.25", "", "", "", "", "", "", ""}), true},
      {"a text of eleven fields", TCIMValue("2026,-12,-22,16,:46,:05,,0.42,,,"), true},
      {"a list of sources", TCIMValue::Array(TType::String, {"/proc", "/sys", "/etc/os-release"}), false},
      {"a text with an equals sign", TCIMValue("cpu = 4"), false},
      {"a text of twelve fields, the last of which would be dropped", TCIMValue("a,b,c,d,e,f,g,h,i,j,k,l"), false},
      {"a text of ten fields", TCIMValue("a,b,c,d,e,f,g,h,i,j"), false},
      {"an empty text", TCIMValue(""), false},
  };
  for (const auto& c : cases) {
    NORXNXA20::TNamespaceBuilder builder("root/collection");
    // The declaration follows the value: an array property for the array cases, a plain one for
    // the texts.
    builder.DefineClass("CIM_DataCollection").Property("Sources", TType::String, c.value.IsArray());
    builder.AddInstance("CIM_DataCollection", {{"Sources", c.value}});
    const std::string section = Joined(Section(RecordRun(builder.Build()), "Data collection"));
    EXPECT_EQ(section.find("WriteCollectionValueCell") != std::string::npos, c.sample) << c.what << "\n" << section;
    // The opposite of the check above, so that a value which lands in neither cell fails. The
    // empty text is expected to keep its row too.
    EXPECT_EQ(section.find("WriteInstanceCell") != std::string::npos, !c.sample) << c.what << "\n" << section;
  }
}

// The three load averages in one row of their values, without the time they share with the
// collection and without the machine type, which the operating system's section gives; where one
// is missing or no sample, each keeps its own row.
TEST(ReportDriverSections, LoadAveragesAreOneRowOfTheirValues) {
  // Eleven fields with the reading in fourth place, the shape that counts as a sample.
  const auto sample = [](const char* value) {
    return TCIMValue::Array(TType::String, {"14", ":40", ":00 UTC", value, "", "", "", "", "", "", ""});
  };
  // Only the fifteen-minute value varies between the two runs, in type as well as content. The
  // class has no key, so its instance appears as "CIM_DataCollection.@1" in the log.
  const auto build = [&](const TCIMValue& fifteen) {
    NORXNXA20::TNamespaceBuilder builder("root/load");
    builder.DefineClass("CIM_DataCollection")
        .Property("MachineType", TType::String)
        .Property("LoadAverage1Minute", TType::String, true)
        .Property("LoadAverage5Minutes", TType::String, true)
        .Property("LoadAverage15Minutes", TType::String, fifteen.IsArray());
    builder.AddInstance("CIM_DataCollection", {{"MachineType", "x86_64"},
                                               {"LoadAverage1Minute", sample("12.50")},
                                               {"LoadAverage5Minutes", sample("10.25")},
                                               {"LoadAverage15Minutes", fifteen}});
    return builder.Build();
  };
  // The joined row borrows the one-minute property with the label 'Load averages'. Its value takes
  // the reading out of each sample, in the order of 1, 5 and 15 minutes, and the machine type has
  // no row.
  EXPECT_EQ(Joined(Section(RecordRun(build(sample("8.00"))), "Data collection")),
            "WriteSectionHeading Data collection\n"
            "BeginNameValueTable 100 7\n"
            "BeginTableRow\n"
            "WriteTableHeaderCell CIM_DataCollection LoadAverage1Minute 7% 'Load averages'\n"
            "WriteValueCell LoadAverage1Minute = 12.50, 10.25, 8.00 (1, 5, 15 min)\n"
            "EndTableRow\n"
            "EndTable\n");
  // "8.00" as plain text is no sample, which is enough to undo the joining. The other two go back
  // to collection cells of their own, while the text goes to an ordinary instance cell.
  const std::string partly = Joined(Section(RecordRun(build(TCIMValue("8.00"))), "Data collection"));
  EXPECT_EQ(partly.find("Load averages"), std::string::npos) << partly;
  EXPECT_NE(partly.find("WriteCollectionValueCell CIM_DataCollection.@1 LoadAverage1Minute"), std::string::npos) << partly;
  EXPECT_NE(partly.find("WriteCollectionValueCell CIM_DataCollection.@1 LoadAverage5Minutes"), std::string::npos) << partly;
  EXPECT_NE(partly.find("WriteInstanceCell CIM_DataCollection.@1 LoadAverage15Minutes"), std::string::npos) << partly;
}

// Links between objects are not counted: the two association classes have no row.
TEST(ReportDriverSummary, CountsWhatEachSectionShowsInReportOrder) {
  EXPECT_EQ(Joined(Section(RecordRun(NDriverFixture::SmallMachine()), "Summary")),
            "WriteSectionHeading Summary\n"
            "WriteTable width 100 columns 35 31 34 rule\n"
            "  row | Section | Shows | Class\n"
            "  row | Computer system | 1 computer | CIM_ComputerSystem\n"
            "  row | Processors | 2 processors | CIM_Processor\n"
            "  row | Storage | 1 disk | CIM_DiskDrive\n"
            "  row | Storage | 1 partition | CIM_DiskPartition\n"
            "  row | Storage | 1 file system | CIM_FileSystem\n"
            "  row | Sensors | 1 sensor | CIM_NumericSensor\n"
            "  row | Data collection | 1 collection | CIM_DataCollection\n"
            "  row | Vendor_Widget | 2 instances | Vendor_Widget\n"
            "  row | Total | 10 instances | \n");
}

// Compares the entire log, not one section, so nothing may stand between the title and the
// summary. The total row is written even when it is zero.
TEST(ReportDriverSummary, EmptyNamespaceIsTitleFactsAndAnEmptySummary) {
  EXPECT_EQ(Joined(RecordRun(Empty())),
            "BeginReport root/empty 'Hardware inventory report' filename=out\n"
            "WriteSectionHeading Hardware inventory report\n"
            "WriteTable width 100 columns 43 57 rule\n"
            "  row | Namespace | root/empty\n"
            "  row | Classes | 0\n"
            "  row | Instances | 0\n"
            "WriteSectionHeading Summary\n"
            "WriteTable width 100 columns 30 47 23 rule\n"
            "  row | Section | Shows | Class\n"
            "  row | Total | 0 instances | \n");
}

// Both runs read the same namespace object. A difference would mean that a run leaves something
// behind in it or that the order of operations is not fixed.
TEST(ReportDriverRuns, TwoRunsIssueTheSameOperations) {
  const PCIMNamespace cimNamespace = NDriverFixture::SmallMachine();
  EXPECT_EQ(RecordRun(cimNamespace), RecordRun(cimNamespace));
}

// A type of its own, so the catch below cannot take an exception of the report or of the library
// for the one thrown by the hook.
struct TWriterFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ReportDriverRuns, WriterExceptionsPassThroughUnchanged) {
  // The undisturbed run serves as the reference for how far each interrupted one should get.
  const TLines whole = RecordRun(NDriverFixture::SmallMachine());
  for (const std::string operation : {"BeginReport", "WriteSectionHeading", "BeginTable", "WriteParameterReport",
                                      "WriteSecondParameterReport", "WriteTable", "EndTableRow", "WriteSensorCell"}) {
    TReport report(NDriverFixture::SmallMachine(), Context(), "/opt/root");
    TRecordingWriter writer;
    // Names are compared whole, so "WriteTable" does not fire on "WriteTableRule". The search
    // through the reference log follows the same rule by accepting the bare name or the name with
    // a space after it.
    writer.beforeOperation = [&](const std::string& name) {
      if (name == operation) throw TWriterFault(operation);
    };
    try {
      report.Write(&writer, Context());
      ADD_FAILURE() << operation << ": no exception";
    } catch (const TWriterFault& fault) {
      // The text set at the throw must arrive as it was, which a rethrow as another exception with
      // its own message would not give.
      EXPECT_EQ(std::string(fault.what()), operation);
    }
    // The run stops at the first call of the operation: the log is the whole run's up to it.
    std::size_t first = 0;
    while (first < whole.size() && whole[first] != operation && whole[first].rfind(operation + " ", 0) != 0) ++first;
    // An operation that the reference run never issues would leave first at the end, and there
    // would be no point of interruption to compare with.
    ASSERT_LT(first, whole.size()) << operation;
    // The failing call is not logged, so first is also the expected length. For "WriteTable" it is
    // 2: BeginReport and the title's heading are in the log, the glance is not. A closing
    // operation such as EndTable sent after the exception would make the log longer and fail.
    EXPECT_EQ(writer.log, TLines(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(first))) << operation;
  }
}

// The same path with the host's own exception type, where it is the status code that has to
// survive the way through Write.
TEST(ReportDriverRuns, HostStatusExceptionKeepsItsCode) {
  TReport report(NDriverFixture::SmallMachine(), Context(), "/opt/root");
  TRecordingWriter writer;
  writer.beforeOperation = [](const std::string& name) {
    if (name == "BeginReport") {
      throw NORXNXA20::TNXAException(NORXNXA20::TNXAStatusCode(NORXNXA20::NStatus::ParameterMissing));
    }
  };
  try {
    report.Write(&writer, Context());
    ADD_FAILURE() << "no exception";
  } catch (const NORXNXA20::TNXAException& exception) {
    EXPECT_EQ(exception.GetStatusCode().GetCode(), NORXNXA20::NStatus::ParameterMissing);
  }
  // The exception comes at the very first operation, before it is stored, so an empty log shows
  // that nothing else was written afterwards.
  EXPECT_TRUE(writer.log.empty());
}

}  // namespace

namespace {

// Machines whose values cross, or stop short of, the conditions of their "Attention" qualifiers.
PCIMNamespace AttentionMachine() {
  NORXNXA20::TNamespaceBuilder builder("root/attention");
  // In these chains DisplayName and PropertyQualifier apply to the property declared just before
  // them, so their order matters.
  builder.DefineClass("CIM_RAIDDevice")
      .Key("DeviceID", TType::String)
      .Property("DegradedDisks", TType::UnsignedInteger)
      .DisplayName("Missing members")
      .PropertyQualifier("Attention", TCIMValue::String("> 0"))
      .Property("SyncAction", TType::String)
      .DisplayName("Sync action")
      .PropertyQualifier("Attention", TCIMValue::String("!= idle"));
  // md0 crosses one of its two conditions, with 1 missing member against "> 0". Its idle sync
  // action does not cross "!= idle", and md1 with 0 members missing crosses neither.
  builder.AddInstance("CIM_RAIDDevice", {{"DeviceID", TCIMValue("md0")}, {"DegradedDisks", TCIMValue::Unsigned(1)},
                                         {"SyncAction", TCIMValue("idle")}});
  builder.AddInstance("CIM_RAIDDevice", {{"DeviceID", TCIMValue("md1")}, {"DegradedDisks", TCIMValue::Unsigned(0)},
                                         {"SyncAction", TCIMValue("idle")}});
  builder.DefineClass("CIM_FileSystem")
      .Key("Name", TType::String)
      .Property("UsedPercent", TType::UnsignedInteger)
      .DisplayName("Used")
      .PropertyQualifier("Attention", TCIMValue::String(">= 90"));
  // The limit ">= 90" is tested from both sides: 90 is reported, 89 is not.
  builder.AddInstance("CIM_FileSystem", {{"Name", TCIMValue("/dev/sda1")}, {"UsedPercent", TCIMValue::Unsigned(90)}});
  builder.AddInstance("CIM_FileSystem", {{"Name", TCIMValue("/dev/sda2")}, {"UsedPercent", TCIMValue::Unsigned(89)}});
  builder.AddInstance("CIM_FileSystem", {{"Name", TCIMValue("/dev/sda3")}});  // no value: nothing to tell
  // The "members" form looks not at the bond's own state but at the LinkState of the ports that
  // BondMembers names.
  builder.DefineClass("CIM_NetworkPort")
      .Key("DeviceID", TType::String)
      .Property("LinkState", TType::String)
      .Property("BondMembers", TType::String, true)
      .DisplayName("Bond members")
      .PropertyQualifier("Attention", TCIMValue::String("members LinkState != up"));
  const auto members = [](std::vector<TCIMValue> names) { return TCIMValue::Array(TType::String, std::move(names)); };
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", TCIMValue("bond0")}, {"LinkState", TCIMValue("up")},
                                          {"BondMembers", members({TCIMValue("eno1"), TCIMValue("eno2")})}});
  // bond1 has eno1 alone, which is up, so it gives no row, while bond0 does because of its second
  // member.
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", TCIMValue("bond1")}, {"LinkState", TCIMValue("up")},
                                          {"BondMembers", members({TCIMValue("eno1")})}});
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", TCIMValue("eno1")}, {"LinkState", TCIMValue("up")}});
  // This port is down but has no row of its own: LinkState carries no condition here, so it is
  // told only through bond0.
  builder.AddInstance("CIM_NetworkPort", {{"DeviceID", TCIMValue("eno2")}, {"LinkState", TCIMValue("down")}});
  return builder.Build();
}

// The attention table follows the glance without a heading, so Section returns both. Each row
// gives the object, the label with the value found, and the condition in words: "> 0" reads "above
// 0" and ">= 90" reads "90 % or more". For the bond, the member at fault is named, eno2 and not
// eno1.
TEST(ReportDriverAttention, ListsWhatCrossesItsConditionRightAfterTheGlance) {
  const TLines section = Section(RecordRun(AttentionMachine()), "Hardware inventory report");
  // The glance, then the attention table.
  EXPECT_EQ(Joined(section),
            "WriteSectionHeading Hardware inventory report\n"
            "WriteTable width 100 columns 3 97\n"
            "  row | RAID\v | md0: 1 member missing\v md1:\n"
            "WriteTable width 100 columns 40 60 rule\n"
            "  row | Attention | What\n"
            "  row | RAID device md0 | Missing members 1 (above 0)\n"
            "  row | File system /dev/sda1 | Used 90 % (90 % or more)\n"
            "  row | Port bond0 | Bond members eno2 (LinkState != up)\n");
}

// A RAID array's sync progress reads as every percent of the report does, whatever number type
// the namespace gives it; one that is no number is left out, not read as 0.
TEST(ReportDriverSections, GlanceShowsTheSyncProgressAsAPercent) {
  const struct {
    const char* what;
    TType type;
    TCIMValue progress;
    const char* shown;
  } cases[] = {
      {"a whole number", TType::UnsignedInteger, TCIMValue::Unsigned(50), "md0: resync 50 %"},
      {"a real", TType::Real, TCIMValue::Real(50.5), "md0: resync 50.5 %"},
      {"no value", TType::UnsignedInteger, TCIMValue(), "md0: resync"},
  };
  for (const auto& c : cases) {
    NORXNXA20::TNamespaceBuilder builder("root/raid");
    builder.DefineClass("CIM_RAIDDevice")
        .Key("DeviceID", TType::String)
        .Property("SyncAction", TType::String)
        .Property("SyncProgress", c.type);
    builder.AddInstance("CIM_RAIDDevice", {{"DeviceID", "md0"}, {"SyncAction", "resync"}, {"SyncProgress", c.progress}});
    // The newline at the end of the text searched for below matters: "md0: resync" also begins
    // "md0: resync 50 %", so without it the case with no value would pass whatever number was
    // shown.
    const std::string glance = Joined(Section(RecordRun(builder.Build()), "Hardware inventory report"));
    // The label cell is broken for its column, as the glance's labels are.
    EXPECT_NE(glance.find("  row | RAID\v | " + std::string(c.shown) + "\n"), std::string::npos) << c.what << "\n" << glance;
  }
}

// The small machine gives nothing to report, so not even the table's header row, which contains
// the word "Attention", may appear in the title section.
TEST(ReportDriverAttention, NothingToTellIsNoTable) {
  for (const std::string& line : Section(RecordRun(NDriverFixture::SmallMachine()), "Hardware inventory report")) {
    EXPECT_EQ(line.find("Attention"), std::string::npos) << line;
  }
}

}  // namespace
