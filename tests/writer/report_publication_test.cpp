// The report file replaced whole: written beside the report, published when the writer ends
// normally, kept as "<name>.txt.partial" after a failure, never left damaged by a killed run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/status.h"
#include "support/file_size_limit.h"
#include "support/recording_logger.h"
#include "support/temp_dir.h"
#include "support/text_writer_access.h"
#include "writer/text_writer.h"

namespace {

using NORXNXA20::TCIMContext;
using NORXNXA20::TCIMValue;

const char kEarlierReport[] = "an earlier report\n";

// A text writer that is deleted as itself.
class TWholeWriter final : public TTextWriter {};

class ReportPublicationTest : public ::testing::Test {
 public:
  static void Begin(TTextWriter& writer, const std::string& base) {
    writer.BeginReport(NORXNXA20::PCIMNamespace(), TCIMContext{{"filename", TCIMValue(base)}}, "");
  }

 protected:
  void SetUp() override { Write("report.txt", kEarlierReport); }

  std::string Path(const std::string& name) const { return directory / name; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
  std::string Read(const std::string& name) const { return ReadFile(Path(name)); }

  void Begin(TTextWriter& writer) const { Begin(writer, Path("report")); }

  std::set<std::string> Files() const { return directory.Names(); }

  // What a report refused after its first line leaves: the failure logged with the file and the
  // reason, the earlier report, and the partial one.
  void ExpectRefusedAfterTheFirstLine(const TRecordingLogger& logger) const {
    EXPECT_EQ(logger.messages,
              (std::vector<std::string>{"Report: Failed to write output file",
                                        "cannot write " + Path("report.txt") +
                                            ": File too large; the partial report is " + Path("report.txt.partial")}));
    EXPECT_EQ(Read("report.txt"), kEarlierReport);
    EXPECT_EQ(Read("report.txt.partial").substr(0, 8), "  fits\n ");
  }

  TTempDir directory;
};

TEST_F(ReportPublicationTest, TheReportIsReplacedOnlyWhenTheWriterEnds) {
  {
    TTextWriter writer;
    Begin(writer);
    writer.WriteSubsectionHeading("new", 0, 0);
    EXPECT_EQ(Read("report.txt"), kEarlierReport);  // still the earlier one while the new is written
    EXPECT_EQ(TTextWriterTestAccess::ProducedText(writer), "  new\n");
    EXPECT_EQ(std::filesystem::path(TTextWriterTestAccess::WritingPath(writer)).parent_path(), directory.path);
  }
  EXPECT_EQ(Read("report.txt"), "  new\n");
  EXPECT_EQ(Files(), std::set<std::string>{"report.txt"});
}

TEST_F(ReportPublicationTest, AnUnfinishedLastLineIsPublishedToo) {
  {
    TTextWriter writer;
    Begin(writer);
    writer.BeginTableRow(true);
  }
  EXPECT_EQ(Read("report.txt"), "| ");
}

TEST_F(ReportPublicationTest, AFailureKeepsTheEarlierReportAndThePartialOne) {
  try {
    TTextWriter writer;
    Begin(writer);
    writer.WriteSubsectionHeading("complete", 0, 0);
    writer.BeginTableRow(true);
    throw std::runtime_error("the report driver failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Read("report.txt"), kEarlierReport);
  EXPECT_EQ(Read("report.txt.partial"), "  complete\n| ");
  EXPECT_EQ(Files(), (std::set<std::string>{"report.txt", "report.txt.partial"}));
}

// A report whose first line fits in 10 bytes and whose lines after it do not, which the system
// refuses: the operation that hands the block over to it throws.
void WriteUntilRefused(TTextWriter& writer, const std::string& base) {
  ReportPublicationTest::Begin(writer, base);
  writer.WriteSubsectionHeading("fits", 0, 0);
  const TFileSizeLimit limit(10);
  try {
    for (int line = 0; line < 10000; ++line) writer.WriteSubsectionHeading("does not fit", 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::FileWriteFailed);
  }
}

TEST_F(ReportPublicationTest, ARefusedWriteIsLoggedWithTheFileAndTheReasonAndKeepsTheEarlierReport) {
  TRecordingLogger logger;
  {
    TTextWriter writer;
    WriteUntilRefused(writer, Path("report"));
  }  // destroyed normally after the failure: the report is incomplete and is not published
  ExpectRefusedAfterTheFirstLine(logger);
}

// The lines held for the last block are refused only when the report ends: the end says so as
// an operation would, and the report is not published.
TEST_F(ReportPublicationTest, AWriteRefusedAtTheEndThrows12AndKeepsThePartialReport) {
  TRecordingLogger logger;
  try {
    {
      std::optional<TFileSizeLimit> limit;  // outlives the writer
      TTextWriter writer;
      Begin(writer);
      writer.WriteSubsectionHeading("fits", 0, 0);
      limit.emplace(10);
      writer.WriteSubsectionHeading("held until the end", 0, 0);
      EXPECT_TRUE(logger.messages.empty());
    }
    ADD_FAILURE() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::FileWriteFailed);
  }
  ExpectRefusedAfterTheFirstLine(logger);
}

// Where the partial report cannot be made (a folder holds its name), the failure names none.
TEST_F(ReportPublicationTest, APartialReportThatCannotBeMadeIsNotNamed) {
  std::filesystem::create_directories(Path("report.txt.partial/kept"));
  TRecordingLogger logger;
  {
    TTextWriter writer;
    WriteUntilRefused(writer, Path("report"));
  }
  EXPECT_EQ(logger.messages, (std::vector<std::string>{"Report: Failed to write output file",
                                                       "cannot write " + Path("report.txt") + ": File too large"}));
  EXPECT_EQ(Read("report.txt"), kEarlierReport);
  EXPECT_EQ(Files(), (std::set<std::string>{"report.txt", "report.txt.partial"}));
}

// A partial report that an earlier run left is no part of the report published after it.
TEST_F(ReportPublicationTest, PublishingRemovesAnEarlierPartialReport) {
  Write("report.txt.partial", "an earlier run's partial report\n");
  {
    TTextWriter writer;
    Begin(writer);
    writer.WriteSubsectionHeading("whole", 0, 0);
  }
  EXPECT_EQ(Read("report.txt"), "  whole\n");
  EXPECT_EQ(Files(), std::set<std::string>{"report.txt"});
}

TEST_F(ReportPublicationTest, APublicationTheSystemRefusesThrows12AndKeepsThePartialReport) {
  TRecordingLogger logger;
  // Owned by hand: the standard owners end an object in a noexcept operation.
  TWholeWriter* writer = new TWholeWriter;
  Begin(*writer);
  writer->WriteSubsectionHeading("done", 0, 0);
  // A directory that holds something now stands where the report is to go: rename refuses.
  std::filesystem::remove(Path("report.txt"));
  std::filesystem::create_directory(Path("report.txt"));
  Write("report.txt/inside", "x");
  try {
    delete writer;
    ADD_FAILURE() << "no exception";
  } catch (const NORXNXA20::TNXAException& failure) {
    EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::FileWriteFailed);
  }
  ASSERT_EQ(logger.messages.size(), 2u);
  EXPECT_EQ(logger.messages[0], "Report: Failed to write output file");
  EXPECT_EQ(logger.messages[1].rfind("cannot write " + Path("report.txt") + ": ", 0), 0u) << logger.messages[1];
  EXPECT_EQ(Read("report.txt.partial"), "  done\n");
}

TEST_F(ReportPublicationTest, AKilledRunLeavesTheEarlierReportAndAtMostATemporaryFile) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TTextWriter writer;
    Begin(writer);
    // More than a block, so that some of it reached the file.
    for (int line = 0; line < 10000; ++line) writer.WriteSubsectionHeading("never published", 0, 0);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Read("report.txt"), kEarlierReport);
  std::set<std::string> files = Files();
  files.erase("report.txt");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.begin()->rfind(".report.txt.", 0), 0u) << *files.begin();  // hidden, named after the report
  // Whole lines of the report, as many as were handed over before the run was killed.
  const std::string left = Read(*files.begin());
  const std::string line = "  never published\n";
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.size() % line.size(), 0u);
  EXPECT_EQ(left.substr(0, line.size()), line);
  EXPECT_EQ(left.substr(left.size() - line.size()), line);
}

// What a killed run left is cleared by the next report of the same name; nothing that may still
// be in use, or that is not such a file of ours, is touched.
TEST_F(ReportPublicationTest, TheNextReportRemovesWhatAKilledRunLeft) {
  const auto age = [this](const std::string& name, std::chrono::seconds by) {
    std::filesystem::last_write_time(Path(name), std::filesystem::file_time_type::clock::now() - by);
  };
  Write(".report.txt.abc123", "killed two minutes ago");
  age(".report.txt.abc123", std::chrono::minutes(2));
  Write(".report.txt.young1", "killed, or just created by another run");
  Write(".report.txt.locked", "another run is writing it");
  age(".report.txt.locked", std::chrono::minutes(2));
  const int holder = open(Path(".report.txt.locked").c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  Write(".report.txt.abc1234", "not such a name");
  age(".report.txt.abc1234", std::chrono::minutes(2));
  Write(".other.txt.abc123", "another report's");
  age(".other.txt.abc123", std::chrono::minutes(2));
  std::set<std::string> kept{".other.txt.abc123", ".report.txt.abc1234", ".report.txt.locked", ".report.txt.young1",
                             "report.txt"};
  if (geteuid() == 0) {  // only root can give a file away
    Write(".report.txt.nobody", "another user's");
    age(".report.txt.nobody", std::chrono::minutes(2));
    ASSERT_EQ(chown(Path(".report.txt.nobody").c_str(), 65534, 65534), 0);
    kept.insert(".report.txt.nobody");
  }
  {
    TTextWriter writer;
    Begin(writer);
  }
  close(holder);
  EXPECT_EQ(Files(), kept);
}

TEST_F(ReportPublicationTest, AReportStillBeingWrittenIsNeverTakenForAbandoned) {
  {
    TTextWriter first;
    Begin(first);
    first.WriteSubsectionHeading("first", 0, 0);
    const std::string writing = TTextWriterTestAccess::WritingPath(first);
    std::filesystem::last_write_time(writing, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    {
      TTextWriter second;
      Begin(second);
      second.WriteSubsectionHeading("second", 0, 0);
    }
    EXPECT_EQ(Read("report.txt"), "  second\n");
    EXPECT_EQ(TTextWriterTestAccess::ProducedText(first), "  first\n");  // its file still there
  }
  EXPECT_EQ(Read("report.txt"), "  first\n");
  EXPECT_EQ(Files(), std::set<std::string>{"report.txt"});
}

// Runs a report of many lines of one letter in a child process; returns its pid.
pid_t ReportInChild(const std::string& base, char letter, int startSignal) {
  const pid_t child = fork();
  if (child != 0) return child;
  char go = 0;
  if (read(startSignal, &go, 1) != 1) _exit(2);
  {
    TTextWriter writer;
    writer.BeginReport(NORXNXA20::PCIMNamespace(), TCIMContext{{"filename", TCIMValue(base)}}, "");
    for (int line = 0; line < 2000; ++line) writer.WriteSubsectionHeading(std::string(50, letter), 0, 0);
  }
  _exit(0);
}

TEST_F(ReportPublicationTest, TwoRunsAtOnceEndWithOneWholeReport) {
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  const pid_t first = ReportInChild(Path("report"), 'a', start[0]);
  const pid_t second = ReportInChild(Path("report"), 'b', start[0]);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_EQ(write(start[1], "gg", 2), 2);  // both start together
  for (const pid_t child : {first, second}) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  close(start[0]);
  close(start[1]);
  std::string whole[2];
  for (int line = 0; line < 2000; ++line) {
    whole[0] += "  " + std::string(50, 'a') + "\n";
    whole[1] += "  " + std::string(50, 'b') + "\n";
  }
  const std::string report = Read("report.txt");
  EXPECT_TRUE(report == whole[0] || report == whole[1]) << report.size() << " bytes, not one whole report";
  EXPECT_EQ(Files(), std::set<std::string>{"report.txt"});
}

TEST_F(ReportPublicationTest, ANewReportGetsTheUmaskModeAndAReplacedOneKeepsItsMode) {
  const mode_t previous = umask(027);
  {
    TTextWriter writer;
    Begin(writer, Path("fresh"));
  }
  ASSERT_EQ(chmod(Path("report.txt").c_str(), 0604), 0);
  {
    TTextWriter writer;
    Begin(writer);
  }
  umask(previous);
  struct stat fresh {}, replaced {};
  ASSERT_EQ(stat(Path("fresh.txt").c_str(), &fresh), 0);
  ASSERT_EQ(stat(Path("report.txt").c_str(), &replaced), 0);
  EXPECT_EQ(fresh.st_mode & 07777, 0640u);
  EXPECT_EQ(replaced.st_mode & 07777, 0604u);
}

// A report that root replaces (sudo cimreport) stays its owner's, who can replace it again.
TEST_F(ReportPublicationTest, AReplacedReportKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  ASSERT_EQ(chown(Path("report.txt").c_str(), 65534, 65534), 0);
  {
    TTextWriter writer;
    Begin(writer);
  }
  struct stat replaced {};
  ASSERT_EQ(stat(Path("report.txt").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_uid, 65534u);
  EXPECT_EQ(replaced.st_gid, 65534u);
}

TEST_F(ReportPublicationTest, ALinkedReportIsReplacedWhereItsLinkPoints) {
  std::filesystem::create_directory(Path("kept"));
  Write("kept/target.txt", kEarlierReport);
  std::filesystem::create_symlink(Path("kept/target.txt"), Path("linked.txt"));
  {
    TTextWriter writer;
    Begin(writer, Path("linked"));
    writer.WriteSubsectionHeading("through the link", 0, 0);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Path("linked.txt")));
  EXPECT_EQ(Read("kept/target.txt"), "  through the link\n");
}

// A link to nothing is itself replaced, where it was named: nothing is made where it points.
TEST_F(ReportPublicationTest, ALinkToNothingIsReplacedItself) {
  for (const char* target : {"missing.txt", "no/folder/missing.txt"}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, Path("linked.txt"));
    {
      TTextWriter writer;
      Begin(writer, Path("linked"));
      writer.WriteSubsectionHeading("instead of the link", 0, 0);
    }
    EXPECT_FALSE(std::filesystem::is_symlink(Path("linked.txt")));
    EXPECT_EQ(Read("linked.txt"), "  instead of the link\n");
    EXPECT_EQ(Files(), (std::set<std::string>{"linked.txt", "report.txt"}));
    std::filesystem::remove(Path("linked.txt"));
  }
}

TEST_F(ReportPublicationTest, WhatCannotBeAReportIsRefusedWith11) {
  std::filesystem::create_directory(Path("folder.txt"));
  ASSERT_EQ(mkfifo(Path("pipe.txt").c_str(), 0666), 0);
  const struct {
    const char* base;
    const char* reason;
  } cases[] = {{"folder", "Is a directory"}, {"pipe", "not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    TRecordingLogger logger;
    TTextWriter writer;
    try {
      Begin(writer, Path(c.base));
      ADD_FAILURE() << "no exception";
    } catch (const NORXNXA20::TNXAException& failure) {
      EXPECT_EQ(failure.GetStatusCode().GetCode(), NORXNXA20::NStatus::FileOpenFailed);
    }
    EXPECT_EQ(logger.messages, (std::vector<std::string>{"Report: Failed to open output file",
                                                         "cannot write " + Path(std::string(c.base) + ".txt") + ": " +
                                                             c.reason}));
  }
  EXPECT_EQ(Files(), (std::set<std::string>{"folder.txt", "pipe.txt", "report.txt"}));
}

TEST_F(ReportPublicationTest, ASecondBeginReportPublishesTheFirstReportAndStartsTheNext) {
  {
    TTextWriter writer;
    Begin(writer);
    writer.WriteSubsectionHeading("first", 0, 0);
    writer.BeginTableRow(true);  // an unfinished line belongs to the first report
    Begin(writer, Path("second"));
    EXPECT_EQ(Read("report.txt"), "  first\n| ");
    writer.WriteSubsectionHeading("second", 0, 0);
  }
  EXPECT_EQ(Read("report.txt"), "  first\n| ");
  EXPECT_EQ(Read("second.txt"), "  second\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"report.txt", "second.txt"}));
}

}  // namespace
