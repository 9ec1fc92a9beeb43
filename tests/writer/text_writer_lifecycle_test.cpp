// The text writer's lifecycle: the output file, BeginReport's failures, the ignored operations
// and the shape of the writer interface.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <type_traits>

#include "host/status.h"
#include "platform/nxacore/cim_model.h"
#include "support/recording_logger.h"
#include "support/temp_dir.h"
#include "support/vtable_slot.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::PCIMNamespace;
using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

// Reaches the fields that the writer keeps to itself.
class TProbeWriter : public TTextWriter {
 public:
  using TTextWriter::cimNamespace;
  using TTextWriter::driverText;
  using TTextWriter::formatName;
  using TTextWriter::outputName;
};

PCIMNamespace SmallNamespace() {
  NORXNXA20::TNamespaceBuilder builder;
  builder.DefineClass("CIM_Processor").Key("DeviceID", TCIMValue::TType::String);
  builder.AddInstance("CIM_Processor", {{"DeviceID", "CPU0"}});
  return builder.Build();
}

// The status code that BeginReport throws, or 0 when it returns.
int BeginReportStatus(TTextWriter& writer, const TCIMContext& context) {
  // Only the writer's own exception type is turned into a number. Any other exception passes
  // through and fails the calling test.
  try {
    writer.BeginReport(SmallNamespace(), context, "driver");
  } catch (const NORXNXA20::TNXAException& failure) {
    return failure.GetStatusCode().GetCode();
  }
  return 0;
}

class TextWriterFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory has to be read before the change. The tests use relative file names, which
    // then land in the temporary directory.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path);
  }
  // Runs before the fixture's members are destroyed, so the process has left the temporary
  // directory by the time that is cleaned up. The working directory belongs to the whole process
  // and would otherwise carry over to later tests.
  void TearDown() override { std::filesystem::current_path(previous); }

  std::set<std::string> Files() const { return directory.Names(); }

  TTempDir directory;
  std::filesystem::path previous;
};

TEST_F(TextWriterFile, NameIsTheFilenameEntryWithTxtAppended) {
  const struct {
    TCIMValue filename;
    std::string file;
  } cases[] = {
      {"report", "report.txt"},
      {"x.txt", "x.txt.txt"},  // appended even when already there
      {"", ".txt"},
      {TCIMValue::Signed(42), "42.txt"},  // any value, through its text
  };
  for (const auto& c : cases) {
    {
      // A new writer for each case. It is destroyed before the file is looked for, so what is
      // checked is what a finished report leaves behind.
      TProbeWriter writer;
      EXPECT_EQ(BeginReportStatus(writer, {{"filename", c.filename}}), 0) << c.file;
      // The stored name is the entry's text without the ending; .txt is added for the file only.
      EXPECT_EQ(writer.outputName, c.filename.ToString());
      EXPECT_EQ(writer.formatName, "text");
      EXPECT_EQ(writer.driverText, "driver");
      EXPECT_TRUE(writer.cimNamespace);
    }
    EXPECT_TRUE(std::filesystem::exists(c.file)) << c.file;
  }
}

// The report has no content of its own, so text left in the file could only come from the earlier
// report. The file is read after the writer's scope has ended, when any buffered output has been
// written.
TEST_F(TextWriterFile, AnExistingFileIsOverwrittenFromItsStart) {
  { std::ofstream("old.txt") << "an earlier report that was much longer\n"; }
  {
    TTextWriter writer;
    ASSERT_EQ(BeginReportStatus(writer, {{"filename", "old"}}), 0);
  }
  EXPECT_EQ(ReadFile("old.txt"), "");
}

TEST_F(TextWriterFile, MissingFilenameIsLoggedOnceAndThrows32WithoutAFile) {
  TRecordingLogger logger;
  TProbeWriter writer;
  // A value from before the call, to show that the failure leaves it alone.
  writer.outputName = "earlier";
  // Context keys are matched with their case, so \"Filename\" does not count as the entry. The
  // checks below fix how far BeginReport gets: the format name is already set, the output name and
  // the namespace are not.
  EXPECT_EQ(BeginReportStatus(writer, {{"Filename", "wrong case"}}), 32);
  EXPECT_EQ(logger.messages, std::vector<std::string>{"TEXT: 'filename' not passed via context"});
  EXPECT_EQ(writer.formatName, "text");
  EXPECT_EQ(writer.outputName, "earlier");
  EXPECT_FALSE(writer.cimNamespace);
  EXPECT_TRUE(Files().empty());
}

TEST_F(TextWriterFile, MissingDirectoryThrows11) {
  TRecordingLogger logger;
  TProbeWriter writer;
  EXPECT_EQ(BeginReportStatus(writer, {{"filename", "no/such/dir/report"}}), 11);
  // Two messages in this order: a general one, then one with the full file name, .txt included,
  // and the system's reason.
  EXPECT_EQ(logger.messages, (std::vector<std::string>{"Report: Failed to open output file",
                                                       "cannot write no/such/dir/report.txt: No such file or directory"}));
  EXPECT_EQ(writer.outputName, "no/such/dir/report");  // already set when the open fails
  // Unlike with a missing filename, the namespace is already stored when opening fails. Missing
  // directories are not created either, as the empty listing shows.
  EXPECT_TRUE(writer.cimNamespace);
  EXPECT_TRUE(Files().empty());
}

TEST_F(TextWriterFile, AFileThatMayNotBeWrittenThrows27) {
  { std::ofstream("locked.txt") << "keep me\n"; }
  ASSERT_EQ(chmod("locked.txt", 0444), 0);
  // The child gives up its user and must still be able to search this directory. Otherwise the
  // path itself would be refused, and not the read-only file.
  ASSERT_EQ(chmod(directory.path.c_str(), 0755), 0);

  // Root opens any file whatever its mode: try as an unprivileged user in a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to be changed first: once the user is no longer root, the process may not
    // change its group. Exit code 100 reports that dropping the rights failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    TTextWriter writer;
    TRecordingLogger logger;
    // The child uses no gtest checks, since their results would stay in its own copy of the
    // process. It reports through its exit code: the status that BeginReport gave, or 101 for
    // wrong messages.
    const int status = BeginReportStatus(writer, {{"filename", (directory / "locked")}});
    const bool logged =
        logger.messages == std::vector<std::string>{"Report: Failed to open output file",
                                                    "cannot write " + (directory / "locked.txt") + ": Permission denied"};
    // _exit ends the child at once, without exit handlers and without flushing stream buffers
    // inherited from the parent, which would print test output twice.
    _exit(logged ? status : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so this must hold before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 27);
  // Opening for writing normally empties a file; the unchanged text shows that the refused open
  // did not touch it.
  EXPECT_EQ(ReadFile("locked.txt"), "keep me\n");
}

TEST_F(TextWriterFile, IgnoredOperationsWriteNothingAndReleaseTheirPointers) {
  PCIMNamespace cimNamespace = SmallNamespace();
  NORXNXA20::PCIMInstance instance = cimNamespace->GetInstances("CIM_Processor", {})[0];
  // Taken once the local pointer exists, so the count covers the namespace's own reference and
  // this one.
  const long before = instance.use_count();
  {
    TTextWriter writer;
    ASSERT_EQ(BeginReportStatus(writer, {{"filename", "quiet"}}), 0);
    TWriter::TReportProperty property;
    writer.WriterHookOne();
    writer.WriterHookTwo();
    writer.WriterHookThree(3);
    writer.WriterHookFour();
    writer.WriteZarnicRawDataReport("raw", "data");
    writer.SetLinkSortable();
    writer.WriterHookFive(5);
    writer.WriterHookSix();
    writer.WriterHookSeven();
    writer.WriterHookEight();
    writer.WriterHookNine(1, 2, 3);
    writer.WriterHookTen();
    writer.WriterHookMultiProperty(instance, property, property, property, property, property, property, property,
                                   property, 8);
    writer.WriterHookEleven();
    writer.WriterHookTwelve(instance);
    // The list holds two more references to the instance, which must be gone when the call
    // returns.
    writer.WriterHookThirteen({instance, instance}, "first", "second");
    writer.WriterHookFourteen();
    writer.TextWriterHook();
    // Checked while the writer is still alive. After its destruction a reference it had kept would
    // be released and go unnoticed.
    EXPECT_EQ(instance.use_count(), before);
  }
  EXPECT_EQ(ReadFile("quiet.txt"), "");
}

// The file is created by BeginReport; constructing and destroying a writer leaves the directory
// empty.
TEST_F(TextWriterFile, AWriterThatNeverBeganWritesNothing) {
  { TTextWriter writer; }
  EXPECT_TRUE(Files().empty());
}

// A concrete writer that does nothing, to copy TWriter's own fields.
class TNullWriter : public TWriter {
 public:
  using TWriter::cimNamespace;
  using TWriter::outputName;
  // Stores the namespace as a real writer does, which gives the copy test below a reference to
  // count.
  void BeginReport(PCIMNamespace ns, TCIMContext, const std::string&) override { cimNamespace = ns; }
  void WriterHookOne() override {}
  void WriterHookTwo() override {}
  void WriterHookThree(std::int32_t) override {}
  void WriterHookFour() override {}
  void WriteParameterReport(TReportParameters) override {}
  // WriteZarnicRawDataReport and SetLinkSortable must not be overridden in this class. The table
  // test at the end relies on their entries still being TWriter's own bodies.
  void WriteSecondParameterReport(TReportParameters) override {}
  void WriterHookFive(std::int32_t) override {}
  void WriterHookSix() override {}
  void WriterHookSeven() override {}
  void WriterHookEight() override {}
  void WriteSectionHeading(const std::string&, std::int32_t, std::int32_t) override {}
  void WriterHookNine(std::int32_t, std::int32_t, std::int32_t) override {}
  void WriterHookTen() override {}
  void WriteSubsectionHeading(const std::string&, std::int32_t, std::int32_t) override {}
  void BeginTable(std::string, std::int32_t, std::int32_t) override {}
  void BeginNameValueTable(std::string, std::string, std::int32_t) override {}
  void WriteTableHeaderCell(PCIMClass, TReportProperty) override {}
  void WriteTableRule() override {}
  void BeginTableRow(const bool&) override {}
  void EndTableRow() override {}
  void EndTable() override {}
  void WriteFirstLineValueCell(TReportProperty, std::string) override {}
  void WriteInstanceCell(PCIMInstance, TReportProperty) override {}
  void WriteValueCell(std::string, TReportProperty) override {}
  void WriteSensorCell(PCIMInstance, TReportProperty) override {}
  void WriterHookMultiProperty(PCIMInstance, TReportProperty, TReportProperty, TReportProperty, TReportProperty,
                               TReportProperty, TReportProperty, TReportProperty, TReportProperty,
                               std::int32_t) override {}
  void WriterHookEleven() override {}
  void WriterHookTwelve(PCIMInstance) override {}
  void WriteNameCell(const PCIMPropertyDecl&) override {}
  void WritePropertyValueCell(PCIMInstance, PCIMProperty) override {}
  void WriteCollectionValueCell(PCIMInstance, PCIMProperty) override {}
  void WriterHookThirteen(std::vector<PCIMInstance>, std::string, std::string) override {}
  void WriteTable(TReportTable&) override {}
  void WriterHookFourteen() override {}
  std::string GetArraySeparatorText(TReportProperty::ArrayValueSeparator) override { return ""; }
  std::string EscapeText(std::string text) override { return text; }
};

TEST(Writer, CopiesShareTheNamespace) {
  PCIMNamespace cimNamespace = SmallNamespace();
  TNullWriter writer;
  writer.BeginReport(cimNamespace, {}, "");
  writer.outputName = "name";
  {
    TNullWriter copy(writer);
    EXPECT_EQ(copy.cimNamespace, cimNamespace);
    EXPECT_EQ(copy.outputName, "name");
    // One reference each for the local variable, the writer and the copy; the assigned writer
    // makes it 4. When the scope ends both go, leaving 2. The parameter that BeginReport took by
    // value no longer counts.
    EXPECT_EQ(cimNamespace.use_count(), 3);
    TNullWriter assigned;
    assigned = writer;
    EXPECT_EQ(cimNamespace.use_count(), 4);
  }
  EXPECT_EQ(cimNamespace.use_count(), 2);  // the writer still holds it
}

TEST(Writer, IsAbstractAndIsNotDestroyedThroughItsTable) {
  static_assert(std::is_abstract<TWriter>::value, "every writer supplies the pure operations");
  // Deleting a writer through a TWriter pointer is undefined without a virtual destructor, so an
  // owner must hold the concrete type. Making the destructor virtual would also add entries to the
  // table whose places are fixed below.
  static_assert(!std::has_virtual_destructor<TWriter>::value, "a writer is destroyed as its own type");
}

// Every operation of the writer interface at its place in the table, from 1 (index 0): the report
// driver calls them by place, so a swap of two operations of the same signature must fail here.
class WriterTableTest : public ::testing::TestWithParam<TSlotCase> {};

TEST_P(WriterTableTest, OperationHasItsPlace) { EXPECT_EQ(GetParam().slot, GetParam().expected); }

// Places are counted from 1 and table indexes from 0: EscapeText at place 39 is expected at index
// 38. The operation's name is kept as text to label the case.
#define SLOT(CLASS, OPERATION, PLACE) TSlotCase{#OPERATION, VirtualSlot(&CLASS::OPERATION), PLACE - 1}

// Virtual functions get their places in the order of declaration, so inserting, removing or moving
// one in TWriter shifts those after it. The two operations that TTextWriter adds follow the 39
// inherited ones, so a new operation in TWriter would shift them too.
INSTANTIATE_TEST_SUITE_P(
    Operations, WriterTableTest,
    ::testing::Values(SLOT(TWriter, BeginReport, 1), SLOT(TWriter, WriterHookOne, 2), SLOT(TWriter, WriterHookTwo, 3),
                      SLOT(TWriter, WriterHookThree, 4), SLOT(TWriter, WriterHookFour, 5),
                      SLOT(TWriter, WriteZarnicRawDataReport, 6), SLOT(TWriter, WriteParameterReport, 7),
                      SLOT(TWriter, WriteSecondParameterReport, 8), SLOT(TWriter, SetLinkSortable, 9),
                      SLOT(TWriter, WriterHookFive, 10), SLOT(TWriter, WriterHookSix, 11),
                      SLOT(TWriter, WriterHookSeven, 12), SLOT(TWriter, WriterHookEight, 13),
                      SLOT(TWriter, WriteSectionHeading, 14), SLOT(TWriter, WriterHookNine, 15),
                      SLOT(TWriter, WriterHookTen, 16), SLOT(TWriter, WriteSubsectionHeading, 17),
                      SLOT(TWriter, BeginTable, 18), SLOT(TWriter, BeginNameValueTable, 19),
                      SLOT(TWriter, WriteTableHeaderCell, 20), SLOT(TWriter, WriteTableRule, 21),
                      SLOT(TWriter, BeginTableRow, 22), SLOT(TWriter, EndTableRow, 23), SLOT(TWriter, EndTable, 24),
                      SLOT(TWriter, WriteFirstLineValueCell, 25), SLOT(TWriter, WriteInstanceCell, 26),
                      SLOT(TWriter, WriteValueCell, 27), SLOT(TWriter, WriteSensorCell, 28),
                      SLOT(TWriter, WriterHookMultiProperty, 29), SLOT(TWriter, WriterHookEleven, 30),
                      SLOT(TWriter, WriterHookTwelve, 31), SLOT(TWriter, WriteNameCell, 32),
                      SLOT(TWriter, WritePropertyValueCell, 33), SLOT(TWriter, WriteCollectionValueCell, 34),
                      SLOT(TWriter, WriterHookThirteen, 35), SLOT(TWriter, WriteTable, 36),
                      SLOT(TWriter, WriterHookFourteen, 37), SLOT(TWriter, GetArraySeparatorText, 38),
                      SLOT(TWriter, EscapeText, 39), SLOT(TTextWriter, BeginFixedWidthTable, 40),
                      SLOT(TTextWriter, TextWriterHook, 41)),
    SlotCaseName<::testing::TestParamInfo<TSlotCase>>);

#undef SLOT

// What the report driver reaches at each of TWriter's 39 places of a text writer's table: the text
// writer's own operation, except at places 6 and 9, where TWriter's empty bodies stay. Read from
// the tables of two objects: a writer of this test that keeps both bodies too and the text writer
// share exactly those two entries.
TEST(TextWriterTable, ImplementsEveryPlaceButTheTwoEmptyBodies) {
  const TTextWriter textWriter;
  const TNullWriter nullWriter;
  constexpr std::ptrdiff_t kWriterPlaces = 39;
  const std::ptrdiff_t emptyBodies[] = {VirtualSlot(&TWriter::WriteZarnicRawDataReport),
                                        VirtualSlot(&TWriter::SetLinkSortable)};
  // The indexes are looked up from the operations and then compared with 5 and 8, that is places 6
  // and 9, so a shifted table stops the test here and not with misleading results in the loop.
  ASSERT_EQ(emptyBodies[0], 5);
  ASSERT_EQ(emptyBodies[1], 8);
  for (std::ptrdiff_t slot = 0; slot < kWriterPlaces; ++slot) {
    const bool emptyBody = slot == emptyBodies[0] || slot == emptyBodies[1];
    // Checks both directions: the two inherited bodies must be the same function in both tables,
    // and every other place must differ. That requires functions with equal code to keep separate
    // addresses; a linker set to merge identical functions could make further places equal.
    EXPECT_EQ(TableEntry(textWriter, slot) == TableEntry(nullWriter, slot), emptyBody) << "place " << slot + 1;
  }
}

}  // namespace
