// Whole runs of the built cimreport program: exit status, messages, and the output file.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"
#include "support/temp_dir.h"

namespace {

const std::string example = CIMREPORT_SOURCE_DIR "/examples/server.json";

// What "git describe" says of the checkout's commit; empty outside one. Whether the tree was
// changed ("-dirty") can change between the build and the test, so it is not asked.
std::string GitDescribe() {
  if (!std::filesystem::exists(CIMREPORT_SOURCE_DIR "/.git")) return std::string();
  TTempDir directory;
  const std::string output = directory / "describe";
  const std::string command = "git -C " + ShellQuote(CIMREPORT_SOURCE_DIR) +
                              " describe --tags --always >" + ShellQuote(output) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::string();
  std::string text = ReadFile(output);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(CimreportRun, HelpAndVersion) {
  TTempDir directory;
  for (const char* help : {"--help", "-h"}) {
    TProgramRun run = RunProgram(directory, {help});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: cimreport [-n FILE | -r DIR] [-o NAME] [-a] [--save-namespace FILE]", 0), 0u)
        << run.out;
    EXPECT_EQ(run.err, "");
  }
  const std::string describe = GitDescribe();
  const std::string plain = "cimreport " CIMREPORT_VERSION "\n";
  const std::string clean = "cimreport " CIMREPORT_VERSION " (git " + describe + ")\n";
  const std::string dirty = "cimreport " CIMREPORT_VERSION " (git " + describe + "-dirty)\n";
  for (const char* version : {"--version", "-V"}) {
    TProgramRun run = RunProgram(directory, {version});
    EXPECT_EQ(run.status, 0);
    if (describe.empty()) {
      EXPECT_EQ(run.out, plain);
    } else {
      EXPECT_TRUE(run.out == clean || run.out == dirty) << run.out;
    }
  }
  EXPECT_TRUE(Files(directory.path.string()).empty());
}

struct TRefusal {
  const char* name;
  std::vector<std::string> arguments;  // "@" stands for the run's directory
  std::string err;                     // "@" as above
};

class CimreportRefusal : public testing::TestWithParam<TRefusal> {};

std::string InDirectory(const std::string& text, const TTempDir& directory) {
  std::string result;
  for (char c : text) result += c == '@' ? directory.path.string() : std::string(1, c);
  return result;
}

TEST_P(CimreportRefusal, ExitsTwoWithOneLineAndWritesNothing) {
  TTempDir directory;
  std::ofstream(directory / "plain") << "x";
  std::vector<std::string> arguments;
  for (const std::string& argument : GetParam().arguments) arguments.push_back(InDirectory(argument, directory));
  TProgramRun run = RunProgram(directory, arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, InDirectory(GetParam().err, directory));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"plain"});
}

const std::string seeHelp = " (see cimreport --help)\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CimreportRefusal,
    testing::Values(
        TRefusal{"TwoSources", {"--root", "/tmp", "--namespace", example},
                 "cimreport: --namespace and --root name two sources; give one" + seeHelp},
        TRefusal{"UnknownLongOption", {"--bogus"}, "cimreport: unknown option '--bogus'" + seeHelp},
        TRefusal{"UnknownShortOption", {"-x"}, "cimreport: unknown option '-x'" + seeHelp},
        TRefusal{"MissingValue", {"--namespace"}, "cimreport: option --namespace needs a value" + seeHelp},
        TRefusal{"MissingShortValue", {"-o"}, "cimreport: option -o needs a value" + seeHelp},
        TRefusal{"ExtraArgument", {"--namespace", example, "extra"}, "cimreport: unexpected argument 'extra'" + seeHelp},
        TRefusal{"HelpWithExtraArgument", {"--help", "extra"}, "cimreport: unexpected argument 'extra'" + seeHelp},
        TRefusal{"VersionWithUnknownOption", {"--version", "--bogus"}, "cimreport: unknown option '--bogus'" + seeHelp},
        TRefusal{"HelpWithAnotherOption", {"-h", "-n", example}, "cimreport: --help takes no other option" + seeHelp},
        TRefusal{"ControlCharactersInAnArgument", {"--\x1b[2J\n"}, "cimreport: unknown option '--\\x1B[2J\\x0A'" + seeHelp},
        TRefusal{"MissingRoot", {"--root", "@/none"}, "cimreport: --root @/none: No such file or directory" + seeHelp},
        TRefusal{"RootThatIsAFile", {"-r", "@/plain"}, "cimreport: --root @/plain: Not a directory" + seeHelp},
        TRefusal{"SaveOverTheNamespaceRead", {"-n", "@/plain", "--save-namespace", "@/./plain"},
                 "cimreport: --save-namespace @/./plain is the namespace file read; save to another file" + seeHelp},
        TRefusal{"SaveOverTheReport", {"-n", example, "-o", "@/r", "--save-namespace", "@/r.txt"},
                 "cimreport: --save-namespace @/r.txt is the report file; save to another file" + seeHelp},
        TRefusal{"EndlessNamespaceSource", {"-n", "/dev/zero"}, "cimreport: /dev/zero: not a regular file or a pipe\n"},
        TRefusal{"NamespaceFolderWithoutJsonFiles", {"-n", "@"},
                 "cimreport: @: no *.json namespace file in the folder\n"},
        TRefusal{"FleetWithAFileThatIsNoNamespace", {"-n", example, "--namespace", "@/plain"},
                 "cimreport: @/plain:1:1: not valid JSON: syntax error while parsing value - invalid literal; last "
                 "read: 'x'\n"},
        TRefusal{"NamespaceFileThatIsNoJson", {"-n", "@/plain"},
                 "cimreport: @/plain:1:1: not valid JSON: syntax error while parsing value - invalid literal; last "
                 "read: 'x'\n"}),
    [](const testing::TestParamInfo<TRefusal>& refusal) { return std::string(refusal.param.name); });

TEST(CimreportRun, BadNamespaceFileExitsTwoBeforeThePlugInRuns) {
  TTempDir directory;
  std::string bad = directory.path.string() + ".json";
  {
    std::ofstream file(bad);
    file << R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "uint64"}]}],
 "instances": [{"class": "A\u001b]52;c;aGk=\u0007", "properties": {"X": 1}}]})";
  }
  TProgramRun run = RunProgram(directory, {"--namespace", bad, "--output", "inventory"});
  std::filesystem::remove(bad);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cimreport: " + bad + ": /instances/0/class: unknown class 'A\\x1B]52;c;aGk=\\x07'\n");
  EXPECT_TRUE(Files(directory.path.string()).empty());

  run = RunProgram(directory, {"--namespace", directory / "missing.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cimreport: " + directory / "missing.json" + ": cannot open file: No such file or directory\n");
  EXPECT_TRUE(Files(directory.path.string()).empty());
}

TEST(CimreportRun, OversizedNamespaceFileIsRefusedWithoutReadingIt) {
  TTempDir directory;
  {
    std::ofstream huge(directory / "huge.json");
  }
  std::filesystem::resize_file(directory / "huge.json", std::uintmax_t{10} << 30);  // sparse
  const TProgramRun run = RunProgram(directory, {"-n", directory / "huge.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cimreport: " + directory / "huge.json" + ": larger than 256 MiB, the most a namespace file may hold\n");
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"huge.json"});
}

TEST(CimreportRun, PlugInThatCannotBeUsedExitsOne) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--plugin", "/nonexistent/libtext.so"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: cannot load plug-in: /nonexistent/libtext.so: cannot open shared object file: "
                     "No such file or directory\n");
  const std::string core = CIMREPORT_BIN_DIR "/libnxacore.so";
  run = RunProgram(directory, {"--namespace", example, "--plugin", core});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: plug-in " + core + " has no text_CreateINamespaceConsumer: " + core +
                         ": undefined symbol: text_CreateINamespaceConsumer\n");
  EXPECT_TRUE(Files(directory.path.string()).empty());
}

TEST(CimreportRun, PlugInThatWritesNoReportExitsOne) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--plugin", SILENT_PLUGIN_PATH});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: the plug-in wrote no report\n");
  // An older report left in place is no report of this run either.
  std::ofstream(directory / "inventory.txt") << "old";
  run = RunProgram(directory, {"--namespace", example, "--plugin", SILENT_PLUGIN_PATH});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: the plug-in wrote no report\n");
  EXPECT_EQ(ReadFile(directory / "inventory.txt"), "old");
}

// A failure inside the report that is no write error still says where the partial report is.
TEST(CimreportRun, PlugInOutOfMemoryNamesThePartialReport) {
  TTempDir directory;
  std::ofstream(directory / "inventory.txt") << "old";
  const TProgramRun run = RunProgram(directory, {"--namespace", example, "--plugin", FAILING_PLUGIN_PATH});
  EXPECT_EQ(run.status, 1);
  const std::filesystem::path partial = directory / "inventory.txt.partial";
  EXPECT_EQ(run.err, "cimreport: out of memory; the partial report is inventory.txt.partial\n");
  EXPECT_EQ(ReadFile(directory / "inventory.txt"), "old");
  EXPECT_NE(ReadFile(partial).find("Processors\n=========="), std::string::npos) << ReadFile(partial);

  // A partial report left by an earlier run is not this run's.
  const TProgramRun silent = RunProgram(directory, {"--namespace", example, "--plugin", SILENT_PLUGIN_PATH});
  EXPECT_EQ(silent.err, "cimreport: the plug-in wrote no report\n");

  // To standard output, the partial report goes with the run's private directory.
  const TProgramRun piped = RunProgram(directory, {"-n", example, "-o", "-", "--plugin", FAILING_PLUGIN_PATH});
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err, "cimreport: out of memory\n");
  EXPECT_EQ(Files(directory.path.string()), (std::vector<std::string>{"inventory.txt", "inventory.txt.partial"}));
}

TEST(CimreportRun, ReportFailureIsOneLineWithTheStatus) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--output", directory / "no/such/dir/report"});
  EXPECT_EQ(run.status, 1);
  const std::string last = " (status 11)\n";
  ASSERT_GE(run.err.size(), last.size()) << run.err;
  EXPECT_EQ(run.err.rfind("cimreport: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
}

TEST(CimreportRun, ExampleServerReportIsWritten) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--output", "inventory"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"inventory.txt"});
  std::string report = ReadFile(directory / "inventory.txt");
  EXPECT_NE(report.find("srv-build-01"), std::string::npos);
  EXPECT_NE(report.find("45.5 \xC2\xB0" "C"), std::string::npos);
}

TEST(CimreportRun, DefaultOutputNameIsInventory) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"inventory.txt"});
}

TEST(CimreportRun, DashOutputWritesTheReportToStandardOutputAndLeavesNoTemporaryFile) {
  TTempDir directory;
  std::filesystem::create_directory(directory / "tmp");
  TProgramRun file = RunProgram(directory, {"-n", example, "-o", "file"});
  ASSERT_EQ(file.status, 0) << file.err;
  const std::string tmp = "TMPDIR=" + ShellQuote(directory / "tmp") + " ";
  TProgramRun run = RunProgram(directory, {"-n", example, "--output=-"}, tmp);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ReadFile(directory / "file.txt"));
  EXPECT_TRUE(Files(directory / "tmp").empty());
  run = RunProgram(directory, {"-n", example, "-o", "-", "--plugin", "/nonexistent/libtext.so"}, tmp);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(Files(directory / "tmp").empty());
  // A full standard output is a failure with the system's reason.
  run = RunProgram(directory, {"-n", example, "-o", "-"}, tmp + "sh -c '\"$0\" \"$@\" >/dev/full' ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: cannot write the report to standard output: No space left on device\n");
  EXPECT_TRUE(Files(directory / "tmp").empty());
  EXPECT_EQ(Files(directory.path.string()), (std::vector<std::string>{"file.txt", "tmp"}));
}

TEST(CimreportRun, DashOutputEndedBySignalsLeavesNoTemporaryFile) {
  TTempDir directory;
  std::filesystem::create_directory(directory / "tmp");
  const std::string tmp = "TMPDIR=" + ShellQuote(directory / "tmp") + " ";
  // Ended by SIGTERM while it waits for its namespace, and by SIGPIPE when its reader is gone.
  TProgramRun run = RunProgram(directory, {"-n", "/dev/stdin", "-o", "-"}, "sleep 1 | " + tmp + "timeout -s TERM 0.2 ");
  EXPECT_EQ(run.status, 124);
  EXPECT_TRUE(Files(directory / "tmp").empty());
  run = RunProgram(directory, {"-n", example, "-o", "-"}, tmp + "sh -c '\"$0\" \"$@\" | (exec 0<&-; :)' ");
  EXPECT_TRUE(Files(directory / "tmp").empty());
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"tmp"});
}

TEST(CimreportRun, SavedNamespaceReplacesTheOldFileWhole) {
  TTempDir directory;
  std::ofstream(directory / "saved.json") << "old";
  chmod((directory / "saved.json").c_str(), 0640);
  TProgramRun run = RunProgram(directory, {"-n", example, "--save-namespace", "saved.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"saved.json"});
  struct stat status {};
  ASSERT_EQ(stat((directory / "saved.json").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  TProgramRun again = RunProgram(directory, {"-n", "saved.json", "-o", "-"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("srv-build-01"), std::string::npos);
}

// A saved namespace that root replaces stays its owner's.
TEST(CimreportRun, SavedNamespaceKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  TTempDir directory;
  std::ofstream(directory / "saved.json") << "old";
  ASSERT_EQ(chown((directory / "saved.json").c_str(), 65534, 65534), 0);
  TProgramRun run = RunProgram(directory, {"-n", example, "--save-namespace", "saved.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  struct stat status {};
  ASSERT_EQ(stat((directory / "saved.json").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
}

// A fleet of namespace files: a folder in name order, the same machine twice, files that disagree.
TEST(CimreportRun, FleetOfNamespaceFiles) {
  TTempDir directory;
  const std::string fleet = directory / "fleet";
  std::filesystem::create_directory(fleet);
  TProgramRun run =
      RunProgram(directory, {"-r", CIMREPORT_SOURCE_DIR "/tests/fixtures/sysroot", "--save-namespace", fleet + "/b.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::filesystem::copy_file(fleet + "/b.json", fleet + "/a.json");
  run = RunProgram(directory, {"-n", fleet, "-o", "fleet", "--save-namespace", "merged.saved"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string report = ReadFile(directory / "fleet.txt");
  // The merged namespace, saved, is the same fleet again.
  run = RunProgram(directory, {"-n", "merged.saved", "-o", "again"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(directory / "again.txt"), report);
  const std::string::size_type first = report.find("\n Machine fixture-host (a.json)\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_GT(report.find("\n Machine fixture-host (b.json)\n"), first);

  run = RunProgram(directory, {"-n", fleet + "/a.json", "-n", example, "-o", "refused"});
  EXPECT_EQ(run.status, 2);
  // Classes of two versions join; a property that is a key in one and not in the other cannot.
  EXPECT_EQ(run.err, "cimreport: " + example + ": class 'CIM_OperatingSystem': property 'Name': string, but string key in " +
                         fleet + "/a.json\n");
  EXPECT_FALSE(std::filesystem::exists(directory / "refused.txt"));
}

}  // namespace
