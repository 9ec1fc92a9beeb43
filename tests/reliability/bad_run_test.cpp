// The bad inputs and unlucky runs of the whole program, each with its exit status, its one line
// on standard error, and nothing earlier lost: the previous report and the saved namespace stay
// byte for byte as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tests/cli/program_run.h"

namespace {

const std::string example = CIMREPORT_SOURCE_DIR "/examples/server.json";
const std::string previousReport = "the report of an earlier run\n";

struct TBadRun {
  const char* name;
  // Shell text before the command; "@" is the run's directory, and a case may fill "@.odd", a
  // folder beside it that the test removes.
  std::string before;
  std::vector<std::string> arguments;  // "@" as above
  int status;
  std::string err;                     // "@" as above
  bool needsPlainMemory = false;       // address-space limits do not work under the sanitizers
};

std::string InDirectory(const std::string& text, const TTempDir& directory) {
  std::string result;
  for (char c : text) result += c == '@' ? directory.path.string() : std::string(1, c);
  return result;
}

class BadRunTest : public testing::TestWithParam<TBadRun> {};

TEST_P(BadRunTest, ExitsWithOneLineAndLosesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  if (GetParam().needsPlainMemory) GTEST_SKIP() << "address-space limit under AddressSanitizer";
#endif
  TTempDir directory;
  std::ofstream(directory / "previous.txt") << previousReport;
  std::filesystem::copy_file(example, directory / "saved.json");
  std::ofstream(directory / "twice.json") << "{\"classes\": [],\n \"classes\": []}";
  const std::string saved = ReadFile(directory / "saved.json");

  std::vector<std::string> arguments;
  for (const std::string& argument : GetParam().arguments) arguments.push_back(InDirectory(argument, directory));
  const TProgramRun run = RunProgram(directory, arguments, InDirectory(GetParam().before, directory));
  std::filesystem::remove_all(directory.path.string() + ".odd");

  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.err, InDirectory(GetParam().err, directory));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(directory / "previous.txt"), previousReport);
  EXPECT_EQ(ReadFile(directory / "saved.json"), saved);
  // At most the partial report of a failed report run is added.
  std::vector<std::string> files = Files(directory.path.string());
  files.erase(std::remove(files.begin(), files.end(), "previous.txt.partial"), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"previous.txt", "saved.json", "twice.json"}));
}

const std::string seeHelp = " (see cimreport --help)\n";
// Writes past 512 bytes fail with EFBIG, as on a full disk, also for root.
const std::string fullDisk = "trap '' XFSZ; ulimit -f 1; ";
// A folder of namespaces with one good machine and a folder named like a namespace, which is passed over.
const std::string oddFolder = "mkdir @.odd @.odd/folder.json; cp saved.json @.odd/a.json; ";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRunTest,
    testing::Values(
        TBadRun{"SaveOverTheReport", "", {"-n", "@/saved.json", "-o", "@/previous", "--save-namespace", "@/previous.txt"},
                2, "cimreport: --save-namespace @/previous.txt is the report file; save to another file" + seeHelp},
        TBadRun{"SaveOverTheNamespaceRead", "", {"-n", "saved.json", "--save-namespace", "@/saved.json"}, 2,
                "cimreport: --save-namespace @/saved.json is the namespace file read; save to another file" + seeHelp},
        TBadRun{"SaveOverAFileOfTheFolderRead", "", {"-n", "@", "--save-namespace", "@/saved.json"}, 2,
                "cimreport: --save-namespace @/saved.json is the namespace file read; save to another file" + seeHelp},
        TBadRun{"ReportOverTheNamespaceRead", "", {"-n", "previous.txt", "-o", "@/previous"}, 2,
                "cimreport: the report @/previous.txt is the namespace file read; name another report with -o" + seeHelp},
        TBadRun{"ReportOverTheOldNamespaceCompared", "", {"--diff", "./previous.txt", "saved.json", "-o", "previous"}, 2,
                "cimreport: the report previous.txt is a namespace file compared; name another report with -o" + seeHelp},
        TBadRun{"ReportOverTheNewNamespaceCompared", "", {"--diff", "saved.json", "@/previous.txt", "-o", "previous"},
                2, "cimreport: the report previous.txt is a namespace file compared; name another report with -o" + seeHelp},
        TBadRun{"SaveOnAFullDisk", fullDisk, {"-n", example, "-o", "previous", "--save-namespace", "saved.json"}, 1,
                "cimreport: cannot write saved.json: File too large\n"},
        TBadRun{"ReportOnAFullDisk", fullDisk, {"-n", "saved.json", "-o", "previous"}, 1,
                "cimreport: cannot write previous.txt: File too large; the partial report is previous.txt.partial\n"},
        // A folder where the partial report would go: the message names no partial report.
        TBadRun{"ReportOnAFullDiskWithoutRoomForThePartialReport", "mkdir -p previous.txt.partial/kept && " + fullDisk,
                {"-n", "saved.json", "-o", "previous"}, 1, "cimreport: cannot write previous.txt: File too large\n"},
        // The run's private directory goes, and its message names none of its files.
        TBadRun{"ReportToStandardOutputOnAFullDisk", fullDisk + "TMPDIR=@ ", {"-n", "saved.json", "-o", "-"}, 1,
                "cimreport: cannot write a temporary copy of the report in @: File too large\n"},
        TBadRun{"ReportIntoAMissingDirectory", "", {"-n", "saved.json", "-o", "@/none/report"}, 1,
                "cimreport: cannot write @/none/report.txt: No such file or directory\n"},
        TBadRun{"PlugInThatWritesNoReport", "", {"-n", "saved.json", "-o", "previous", "--plugin", SILENT_PLUGIN_PATH},
                1, "cimreport: the plug-in wrote no report\n"},
        TBadRun{"MissingRoot", "", {"-r", "@/none", "-o", "previous"}, 2,
                "cimreport: --root @/none: No such file or directory" + seeHelp},
        TBadRun{"RootThatIsAFile", "", {"-r", "previous.txt", "-o", "previous"}, 2,
                "cimreport: --root previous.txt: Not a directory" + seeHelp},
        TBadRun{"RootWithoutALinuxTree", "mkdir @.odd @.odd/dev; ", {"-r", "@.odd", "-o", "previous"}, 2,
                "cimreport: --root @.odd: no Linux tree: none of the folders sys, proc and etc is in it" + seeHelp},
        // A machine of a folder is never left out without a word.
        TBadRun{"LinkLoopInAFolder", oddFolder + "ln -s loop.json @.odd/loop.json; ", {"-n", "@.odd", "-o", "previous"},
                2, "cimreport: @.odd/loop.json: cannot open file: Too many levels of symbolic links\n"},
        TBadRun{"LinkLoopInAFolderCompared", oddFolder + "ln -s loop.json @.odd/loop.json; ",
                {"--diff", "saved.json", "@.odd", "--exit-code", "-o", "previous"}, 2,
                "cimreport: @.odd/loop.json: cannot open file: Too many levels of symbolic links\n"},
        TBadRun{"LinkToNothingInAFolder", oddFolder + "ln -s gone.json @.odd/b.json; ", {"-n", "@.odd", "-o", "previous"},
                2, "cimreport: @.odd/b.json: a link to a missing file\n"},
        TBadRun{"PipeInAFolder", oddFolder + "mkfifo @.odd/b.json; ", {"-n", "@.odd", "-o", "previous"}, 2,
                "cimreport: @.odd/b.json: not a regular file\n"},
        TBadRun{"NulByteInANamespace", "mkdir @.odd; printf '{}\\000{\"bogus\": [' > @.odd/nul.json; ",
                {"-n", "@.odd/nul.json", "-o", "previous"}, 2, "cimreport: @.odd/nul.json:1:3: not valid JSON: a NUL byte\n"},
        TBadRun{"EndlessNamespaceSource", "", {"-n", "/dev/zero", "-o", "previous"}, 2,
                "cimreport: /dev/zero: not a regular file or a pipe\n"},
        TBadRun{"EndlessNamespacePipe", "head -c 270000000 /dev/zero | ", {"-n", "/dev/stdin", "-o", "previous"}, 2,
                "cimreport: /dev/stdin: larger than 256 MiB, the most a namespace file may hold\n"},
        TBadRun{"TheSameFileByTwoPaths", "", {"-n", "saved.json", "-n", "./saved.json", "-o", "previous"}, 2,
                "cimreport: ./saved.json: the same file as saved.json is given twice\n"},
        TBadRun{"DuplicateMember", "", {"-n", "twice.json", "-o", "previous"}, 2,
                "cimreport: twice.json:2:2: member 'classes' is given twice\n"},
        TBadRun{"OutOfMemory",
                "ulimit -v 300000; { printf '{\"namespace\": \"'; head -c 200000000 /dev/zero | tr '\\0' x; printf '\"}'; } | ",
                {"-n", "/dev/stdin", "-o", "previous"}, 1, "cimreport: out of memory\n", true},
        TBadRun{"OutOfMemoryComparing",
                "ulimit -v 300000; { printf '{\"namespace\": \"'; head -c 200000000 /dev/zero | tr '\\0' x; printf '\"}'; } | ",
                {"--diff", "/dev/stdin", "saved.json", "--exit-code", "-o", "previous"}, 2, "cimreport: out of memory\n",
                true}),
    [](const testing::TestParamInfo<TBadRun>& badRun) { return std::string(badRun.param.name); });

}  // namespace

namespace {

// Whether the system's loader handed control to the program, by its own log ("LD_DEBUG=files"
// writes "transferring control" just before the program starts); the log files are removed.
bool LoaderStartedTheProgram(const std::filesystem::path& logPrefix) {
  bool started = false;
  for (const auto& entry : std::filesystem::directory_iterator(logPrefix.parent_path())) {
    if (entry.path().filename().string().rfind(logPrefix.filename().string() + ".", 0) != 0) continue;
    started = started || ReadFile(entry.path()).find("transferring control") != std::string::npos;
    std::filesystem::remove(entry.path());
  }
  return started;
}

// Whatever little memory a run is given, it ends with a word once it has started: it reports, or
// says in one line why not. A failed allocation while a destructor runs would otherwise abort it
// with no word of its own. Before it starts, the system's loader may refuse it (status 127), and
// at some limits it dies of the failed mapping itself: that is not the program's to mend.
TEST(LittleMemory, EveryAddressSpaceLimitEndsWithAWord) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-space limit under AddressSanitizer";
#endif
  TTempDir directory;
  const std::filesystem::path loaderLog = directory.path.string() + ".loader";
  for (int kibibytes = 6000; kibibytes <= 16000; kibibytes += 50) {
    const std::string limit = "ulimit -v " + std::to_string(kibibytes) + "; ";
    const TProgramRun run = RunProgram(directory, {"-n", example, "-o", "report"},
                                       limit + "LD_DEBUG=files LD_DEBUG_OUTPUT=" + loaderLog.string() + " ");
    const bool started = LoaderStartedTheProgram(loaderLog);
    SCOPED_TRACE(limit + run.err);
    if (!started) {
      EXPECT_TRUE(run.status == 127 || run.status > 128) << run.status;
      continue;
    }
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
    if (run.status == 1) {
      EXPECT_EQ(run.err.rfind("cimreport: ", 0), 0u);
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
  }
}

}  // namespace

namespace {

// A namespace of one long list, read and saved under ever less memory: every run ends with a word.
// Tearing down a document of the list once took more memory than the reserve kept for unwinding,
// and the run aborted while it was saying "out of memory".
TEST(LittleMemory, ReadingAndSavingALongListEndWithAWord) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-space limit under AddressSanitizer";
#endif
  TTempDir directory;
  {
    std::ofstream list(directory / "list.json");
    list << R"({"namespace": "root/cimv2", "classes": [{"name": "A"}], "instances": [{"class": "A"})";
    for (int i = 1; i < 150000; ++i) list << R"(, {"class": "A"})";
    list << "]}";
  }
  for (int kibibytes = 20000; kibibytes <= 160000; kibibytes += 20000) {
    const std::string limit = "ulimit -v " + std::to_string(kibibytes) + "; ";
    const TProgramRun run = RunProgram(directory, {"-n", "list.json", "--save-namespace", "saved.json"}, limit);
    SCOPED_TRACE(limit + run.err);
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
    if (run.status == 1) {
      EXPECT_EQ(run.err, "cimreport: out of memory\n");
    }
  }
}

}  // namespace
