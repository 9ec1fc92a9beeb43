// Whole runs of the built cimreport program: exit status, messages, and the output file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the built cimreport program in fresh temporary folders and compares its exit status, its
// messages and the files it leaves with exact expected values. Bad arguments and unusable
// namespace files are expected to give status 2, a failing plug-in or an unwritable report status
// 1, and a finished run 0. The tables of cases write "@" for the run's folder, whose path is known
// only once the test runs. The tests of leftovers set file times two minutes back, past the minute
// that the program waits before it removes what a killed run left.
const std::string example = CIMREPORT_SOURCE_DIR "/examples/server.json";

// What "git describe" says of the checkout's commit; empty outside one. Whether the tree was
// changed ("-dirty") can change between the build and the test, so it is not asked.
std::string GitDescribe() {
  // Both a folder and a file named .git pass, so a linked worktree counts as a checkout too.
  if (!std::filesystem::exists(CIMREPORT_SOURCE_DIR "/.git")) return std::string();
  TTempDir directory;
  const std::string output = directory / "describe";
  // With --always, git falls back to the abbreviated commit hash when no tag can be reached, so an
  // untagged checkout still gives a text.
  const std::string command = "git -C " + ShellQuote(CIMREPORT_SOURCE_DIR) +
                              " describe --tags --always >" + ShellQuote(output) + " 2>/dev/null";
  // A missing git ends in the same empty text as a missing checkout, and HelpAndVersion then
  // expects the version line without the part in parentheses.
  if (std::system(command.c_str()) != 0) return std::string();
  std::string text = ReadFile(output);
  // The line break that ends git's answer would otherwise stand inside the parentheses of the
  // expected version line.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(CimreportRun, HelpAndVersion) {
  TTempDir directory;
  for (const char* help : {"--help", "-h"}) {
    TProgramRun run = RunProgram(directory, {help});
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match nowhere but at the start, so this checks the
    // first line's beginning and leaves the rest of the help text free.
    EXPECT_EQ(run.out.rfind("usage: cimreport [-n FILE | -r DIR] [-o NAME] [-w N] [-a] [-b] [-q] [--save-namespace FILE]", 0), 0u)
        << run.out;
    EXPECT_EQ(run.err, "");
  }
  const std::string describe = GitDescribe();
  const std::string plain = "cimreport " CIMREPORT_VERSION "\n";
  const std::string clean = "cimreport " CIMREPORT_VERSION " (git " + describe + ")\n";
  // GitDescribe does not ask about changes in the tree, so both forms are prepared and either one
  // passes: for a describe of "v1-2-gabc" the line may end in "(git v1-2-gabc)" or "(git
  // v1-2-gabc-dirty)".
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

// A command line that must be refused, with the whole of its standard error. The name becomes part
// of the test's name, so it has to be unique in the table and made of letters, digits and
// underscores.
struct TRefusal {
  const char* name;
  std::vector<std::string> arguments;  // "@" stands for the run's directory
  std::string err;                     // "@" as above
};

class CimreportRefusal : public testing::TestWithParam<TRefusal> {};

// Puts the folder's path, without a slash after it, in place of each "@". So "@/plain" is a file
// in the folder and "@" alone is the folder itself; a case cannot hold an "@" of its own.
std::string InDirectory(const std::string& text, const TTempDir& directory) {
  std::string result;
  for (char c : text) result += c == '@' ? directory.path.string() : std::string(1, c);
  return result;
}

TEST_P(CimreportRefusal, ExitsTwoWithOneLineAndWritesNothing) {
  TTempDir directory;
  // One file serves several cases: it is no folder for --root, and its single "x" is no JSON,
  // which gives the parse error at 1:1.
  std::ofstream(directory / "plain") << "x";
  std::vector<std::string> arguments;
  for (const std::string& argument : GetParam().arguments) arguments.push_back(InDirectory(argument, directory));
  TProgramRun run = RunProgram(directory, arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, InDirectory(GetParam().err, directory));
  EXPECT_EQ(run.out, "");
  // The list holds names, so a report, a saved namespace or a temporary file left by a refused run
  // would fail here.
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"plain"});
}

// Ends the messages about the command line itself. The cases whose namespace source cannot be read
// or parsed expect a message without it.
const std::string seeHelp = " (see cimreport --help)\n";

// The help and version cases show that the whole line is checked before either is acted on: an
// extra argument or an unknown option wins over them. "@/./plain" names the file read in another
// spelling, and "-o @/r" means the report "@/r.txt", so comparing the arguments as typed would
// miss both clashes. In the expected text a control byte, a backslash and the bytes of an override
// appear as \x and two hex digits. The literal is split before "b" because "b" would otherwise be
// read as a further hex digit.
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
        // The text "\x1B" is not an escaped ESC, and no override turns the rest of the line round.
        TRefusal{"BackslashAndOverrideInAnArgument", {"--a\\x1B\xE2\x80\xAE" "b\xE2\x81\xA6"},
                 "cimreport: unknown option '--a\\x5Cx1B\\xE2\\x80\\xAEb\\xE2\\x81\\xA6'" + seeHelp},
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
  // The file lies beside the run's folder and not in it, so that the folder can be expected empty
  // afterwards. It is therefore removed by hand below.
  std::string bad = directory.path.string() + ".json";
  {
    std::ofstream file(bad);
    file << R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "uint64"}]}],
 "instances": [{"class": "A\u001b]52;c;aGk=\u0007", "properties": {"X": 1}}]})";
  }
  TProgramRun run = RunProgram(directory, {"--namespace", bad, "--output", "inventory"});
  std::filesystem::remove(bad);
  EXPECT_EQ(run.status, 2);
  // Escaped once: the message holds the file's text, and standard error shows it.
  EXPECT_EQ(run.err, "cimreport: " + bad + ": /instances/0/class: unknown class 'A\\x1B]52;c;aGk=\\x07'\n");
  EXPECT_TRUE(Files(directory.path.string()).empty());

  run = RunProgram(directory, {"--namespace", directory / "missing.json"});
  EXPECT_EQ(run.status, 2);
  // The "/" binds tighter than the "+", so the path is put together first and then joined to the
  // message.
  EXPECT_EQ(run.err, "cimreport: " + directory / "missing.json" + ": cannot open file: No such file or directory\n");
  EXPECT_TRUE(Files(directory.path.string()).empty());
}

TEST(CimreportRun, OversizedNamespaceFileIsRefusedWithoutReadingIt) {
  TTempDir directory;
  {
    // Creates the file empty; resize_file needs an existing one.
    std::ofstream huge(directory / "huge.json");
  }
  // 10 << 30 bytes are 10 GiB, 40 times the limit of 256 MiB. The wide type matters, as the same
  // shift in a 32-bit int would overflow.
  std::filesystem::resize_file(directory / "huge.json", std::uintmax_t{10} << 30);  // sparse
  const TProgramRun run = RunProgram(directory, {"-n", directory / "huge.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cimreport: " + directory / "huge.json" + ": larger than 256 MiB, the most a namespace file may hold\n");
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"huge.json"});
}

// Two different stages fail with the same status: first the library cannot be opened at all, then
// one opens but lacks the function that the program looks up. The end of both messages is the
// dynamic loader's own text.
TEST(CimreportRun, PlugInThatCannotBeUsedExitsOne) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--plugin", "/nonexistent/libtext.so"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: cannot load plug-in: /nonexistent/libtext.so: cannot open shared object file: "
                     "No such file or directory\n");
  // A real shared library of the build, so that loading succeeds and the run gets as far as the
  // missing symbol.
  const std::string core = CIMREPORT_BIN_DIR "/libnxacore.so";
  run = RunProgram(directory, {"--namespace", example, "--plugin", core});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: plug-in " + core + " has no text_CreateINamespaceConsumer: " + core +
                         ": undefined symbol: text_CreateINamespaceConsumer\n");
  EXPECT_TRUE(Files(directory.path.string()).empty());
}

// The plug-in is loaded before any namespace file is read: files that would fail to parse (or
// take minutes) are never reached, and the message names the plug-in, not a file.
TEST(CimreportRun, PlugInThatCannotBeLoadedFailsBeforeAnyNamespaceIsRead) {
  TTempDir directory;
  // Neither file is valid JSON, so a run that read one of them first would end with status 2 and a
  // parse error instead of status 1 and the plug-in's name.
  std::ofstream(directory / "broken.json") << "{ not a namespace";
  std::ofstream(directory / "other.json") << "[";
  const std::string missing = "/nonexistent/libtext.so";
  const std::string expected =
      "cimreport: cannot load plug-in: " + missing + ": cannot open shared object file: No such file or directory\n";
  // One namespace, a fleet and a comparison, so that the order of loading and reading is checked
  // for each of these ways to name the files.
  const std::vector<std::vector<std::string>> runs = {
      {"-n", directory / "broken.json", "--plugin", missing},
      {"-n", directory / "broken.json", "-n", directory / "other.json", "--plugin", missing},
      {"--diff", directory / "broken.json", directory / "other.json", "--plugin", missing},
  };
  for (const std::vector<std::string>& arguments : runs) {
    const TProgramRun run = RunProgram(directory, arguments);
    EXPECT_EQ(run.status, 1) << arguments[1];
    EXPECT_EQ(run.err, expected);
  }
  // Alone, --save-namespace writes no report and needs no plug-in.
  const TProgramRun save = RunProgram(directory, {"-n", example, "--save-namespace", directory / "saved.json",
                                                  "--plugin", missing});
  EXPECT_EQ(save.status, 0) << save.err;
  // The saved namespace is the one new file: the runs that failed left neither a report nor a
  // partial one.
  EXPECT_EQ(Files(directory.path.string()), (std::vector<std::string>{"broken.json", "other.json", "saved.json"}));
}

TEST(CimreportRun, PlugInThatWritesNoReportExitsOne) {
  TTempDir directory;
  // This plug-in produces no report. The run must notice that and not end with status 0 just
  // because the plug-in reported no error.
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--plugin", SILENT_PLUGIN_PATH});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: the plug-in wrote no report\n");
  // An older report left in place is no report of this run either.
  std::ofstream(directory / "inventory.txt") << "old";
  run = RunProgram(directory, {"--namespace", example, "-o", "inventory", "--plugin", SILENT_PLUGIN_PATH});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: the plug-in wrote no report\n");
  // The old report must keep its content as well as its place, since a failed run has nothing to
  // put there.
  EXPECT_EQ(ReadFile(directory / "inventory.txt"), "old");
}

// A failure inside the report that is no write error still says where the partial report is.
TEST(CimreportRun, PlugInOutOfMemoryNamesThePartialReport) {
  TTempDir directory;
  std::ofstream(directory / "inventory.txt") << "old";
  const TProgramRun run = RunProgram(directory, {"--namespace", example, "-o", "inventory", "--plugin", FAILING_PLUGIN_PATH});
  EXPECT_EQ(run.status, 1);
  // The unfinished report stands beside its target under the target's name with ".partial" added,
  // so the earlier report can stay as it was.
  const std::filesystem::path partial = directory / "inventory.txt.partial";
  EXPECT_EQ(run.err, "cimreport: out of memory; the partial report is inventory.txt.partial\n");
  EXPECT_EQ(ReadFile(directory / "inventory.txt"), "old");
  // The plug-in fails after some output. A heading from that output shows that the partial file
  // holds what was written up to the failure and is not just an empty file.
  EXPECT_NE(ReadFile(partial).find("Processors\n=========="), std::string::npos) << ReadFile(partial);

  // A partial report left by an earlier run is not this run's.
  const TProgramRun silent = RunProgram(directory, {"--namespace", example, "-o", "inventory", "--plugin", SILENT_PLUGIN_PATH});
  EXPECT_EQ(silent.err, "cimreport: the plug-in wrote no report\n");

  // To standard output, the partial report goes with the run's private directory.
  const TProgramRun piped = RunProgram(directory, {"-n", example, "-o", "-", "--plugin", FAILING_PLUGIN_PATH});
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err, "cimreport: out of memory\n");
  // Both names come from the first run. The silent run left the old partial report where it was,
  // and the run to standard output added nothing to the folder.
  EXPECT_EQ(Files(directory.path.string()), (std::vector<std::string>{"inventory.txt", "inventory.txt.partial"}));
}

// The reason, and no status number, which would mean nothing to the reader.
TEST(CimreportRun, ReportFailureIsOneLineWithTheReason) {
  TTempDir directory;
  // Missing parent folders are not created for a report. The message names the file with the
  // ".txt" that the program adds to the -o name.
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--output", directory / "no/such/dir/report"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: cannot write " + directory / "no/such/dir/report.txt" + ": No such file or directory\n");
}

TEST(CimreportRun, ExampleServerReportIsWritten) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"--namespace", example, "--output", "inventory", "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"inventory.txt"});
  std::string report = ReadFile(directory / "inventory.txt");
  EXPECT_NE(report.find("srv-build-01"), std::string::npos);
  // The two bytes are the degree sign in UTF-8. The literal is split before "C", which is a hex
  // digit and would otherwise be taken into the escape.
  EXPECT_NE(report.find("45.5 \xC2\xB0" "C"), std::string::npos);
}

// A successful run with its exact message and the names in the folder afterwards. The folder holds
// a copy of the example and an unrelated inventory.txt beforehand, so "inventory.txt" is in every
// list.
struct TWrittenCase {
  const char* name;
  std::vector<std::string> arguments;  // run where "server.json" and "inventory.txt" are
  std::string err;                     // "@" is the run's folder
  std::vector<std::string> files;      // the folder afterwards
};

class CimreportNamesWhatItWrote : public testing::TestWithParam<TWrittenCase> {};

// One line names each file written with its whole path; a saved namespace's report takes the
// file's name and leaves this machine's inventory.txt alone.
TEST_P(CimreportNamesWhatItWrote, InOneLine) {
  TTempDir directory;
  // The copy lets the cases name the file relative to the run's folder, which is the program's
  // working directory.
  std::filesystem::copy_file(example, directory / "server.json");
  std::ofstream(directory / "inventory.txt") << "mine";
  const TProgramRun run = RunProgram(directory, GetParam().arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  std::string err;
  // The program prints resolved paths, so the expected folder is resolved too; a temporary folder
  // reached through a symbolic link would not match otherwise. The slash belongs to the
  // replacement here, so "@server.txt" becomes the folder, "/" and "server.txt", unlike in
  // InDirectory.
  const std::string folder = std::filesystem::canonical(directory.path).string() + "/";
  for (char c : GetParam().err) err += c == '@' ? folder : std::string(1, c);
  EXPECT_EQ(run.err, err);
  EXPECT_EQ(Files(directory.path.string()), GetParam().files);
  EXPECT_EQ(ReadFile(directory / "inventory.txt"), "mine");
}

// Without -o, a single file gives its own name to the report, several files or a folder give
// fleet.txt, and a comparison gives changes.txt. A folder counts as a fleet even when it holds one
// namespace file, as "." does here. The report lands in the working directory, also when the
// namespace file lies elsewhere. Saving a namespace without -o writes no report at all. A report
// sent to standard output is not named in the message, and --quiet drops the message but not the
// files.
INSTANTIATE_TEST_SUITE_P(
    Runs, CimreportNamesWhatItWrote,
    testing::Values(
        TWrittenCase{"ReportNamedAfterTheNamespaceFile", {"-n", "server.json"}, "cimreport: wrote @server.txt\n",
                     {"inventory.txt", "server.json", "server.txt"}},
        TWrittenCase{"ReportOfANamespaceElsewhereInThisFolder", {"-n", example}, "cimreport: wrote @server.txt\n",
                     {"inventory.txt", "server.json", "server.txt"}},
        TWrittenCase{"FleetOfTwoFiles", {"-n", "server.json", "-n", example}, "cimreport: wrote @fleet.txt\n",
                     {"fleet.txt", "inventory.txt", "server.json"}},
        TWrittenCase{"FleetOfAFolder", {"-n", "."}, "cimreport: wrote @fleet.txt\n",
                     {"fleet.txt", "inventory.txt", "server.json"}},
        TWrittenCase{"ComparisonKeepsItsName", {"--diff", "server.json", example}, "cimreport: wrote @changes.txt\n",
                     {"changes.txt", "inventory.txt", "server.json"}},
        TWrittenCase{"ReportNamedOnTheCommandLine", {"-n", "server.json", "-o", "./mine"},
                     "cimreport: wrote @mine.txt\n", {"inventory.txt", "mine.txt", "server.json"}},
        TWrittenCase{"NamespaceSavedAndReport", {"-n", "server.json", "--save-namespace", "saved.json", "-o", "both"},
                     "cimreport: wrote @saved.json and @both.txt\n",
                     {"both.txt", "inventory.txt", "saved.json", "server.json"}},
        TWrittenCase{"NamespaceSavedAlone", {"-n", "server.json", "--save-namespace", "saved.json"},
                     "cimreport: wrote @saved.json\n", {"inventory.txt", "saved.json", "server.json"}},
        TWrittenCase{"NamespaceSavedBesideStandardOutput", {"-n", "server.json", "--save-namespace", "saved.json", "-o", "-"},
                     "cimreport: wrote @saved.json\n", {"inventory.txt", "saved.json", "server.json"}},
        TWrittenCase{"StandardOutputAlone", {"-n", "server.json", "-o", "-"}, "", {"inventory.txt", "server.json"}},
        TWrittenCase{"Quiet", {"-q", "-n", "server.json"}, "", {"inventory.txt", "server.json", "server.txt"}},
        TWrittenCase{"QuietWithASavedNamespace", {"-n", "server.json", "--quiet", "--save-namespace", "saved.json"}, "",
                     {"inventory.txt", "saved.json", "server.json"}}),
    [](const testing::TestParamInfo<TWrittenCase>& written) { return std::string(written.param.name); });

// A report that would take the place of a namespace file read is refused before anything is read.
TEST(CimreportRun, ReportNeverReplacesTheNamespaceFileRead) {
  TTempDir directory;
  // A namespace file ending in ".txt" is what makes the clash possible: its default report name,
  // saved.txt, is its own name.
  std::filesystem::copy_file(example, directory / "saved.txt");
  const std::string original = ReadFile(directory / "saved.txt");
  // The report is expected in the message as the program forms it: "-n saved.txt" alone gives
  // "saved.txt", and "-o ./saved" gives "./saved.txt" with its "./" kept. The role differs between
  // a file that is reported on and one that is compared.
  const struct {
    std::vector<std::string> arguments;
    std::string report;
    std::string role;
  } cases[] = {
      {{"-n", "saved.txt"}, "saved.txt", "is the namespace file read"},
      {{"-n", example, "-n", "saved.txt", "-o", "./saved"}, "./saved.txt", "is the namespace file read"},
      {{"--diff", example, "saved.txt", "-o", "saved"}, "saved.txt", "is a namespace file compared"},
  };
  for (const auto& test : cases) {
    const TProgramRun run = RunProgram(directory, test.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "cimreport: the report " + test.report + " " + test.role +
                           "; name another report with -o (see cimreport --help)\n");
    EXPECT_EQ(ReadFile(directory / "saved.txt"), original);
    EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"saved.txt"});
  }
}

TEST(CimreportRun, DashOutputWritesTheReportToStandardOutputAndLeavesNoTemporaryFile) {
  TTempDir directory;
  std::filesystem::create_directory(directory / "tmp");
  // The same report written to a file is the reference, so standard output is later compared with
  // it byte for byte.
  TProgramRun file = RunProgram(directory, {"-n", example, "-o", "file"});
  ASSERT_EQ(file.status, 0) << file.err;
  // This text goes in front of the program on the shell's command line, so the variable holds for
  // that one command. It moves the run's private directory to a place where the test can look for
  // leftovers.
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
  // In the command above, sh receives the program as $0 and its arguments as "$@", so its
  // redirection takes effect inside the captured command. Writing to /dev/full fails with "No
  // space left on device", which gives the reason expected below.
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
  // timeout returns 124 when it had to end the command. The sleep keeps the pipe open and sends
  // nothing for a second, so the program is still waiting for input when the signal comes after
  // 0.2 seconds.
  EXPECT_EQ(run.status, 124);
  EXPECT_TRUE(Files(directory / "tmp").empty());
  // The reader closes its end and exits at once, so the report has nowhere to go. The status is
  // not checked, because a shell pipeline returns that of its last command, here the reader.
  run = RunProgram(directory, {"-n", example, "-o", "-"}, tmp + "sh -c '\"$0\" \"$@\" | (exec 0<&-; :)' ");
  EXPECT_TRUE(Files(directory / "tmp").empty());
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"tmp"});
}

// The private directory of a killed "-o -" run, with its whole copy of the report, goes with the
// next such run; nothing that may still be in use, or that is not such a directory of ours, is
// touched.
TEST(CimreportRun, DashOutputRemovesWhatAKilledRunLeft) {
  TTempDir directory;
  const std::string tmp = directory / "tmp";
  std::filesystem::create_directory(tmp);
  // Builds what a killed run leaves: a directory with a finished report and a hidden, half-written
  // one.
  const auto leave = [&](const std::string& name, bool old) {
    std::filesystem::create_directory(tmp + "/" + name);
    std::ofstream(tmp + "/" + name + "/report.txt") << "a whole report";
    std::ofstream(tmp + "/" + name + "/.report.txt.Ab12Cd") << "half a report";
    // The time is set after the files are made, because creating a file in a directory renews the
    // directory's modification time.
    if (old) {
      std::filesystem::last_write_time(tmp + "/" + name,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    }
  };
  // This one meets all the conditions for removal: a fitting name, an age of more than a minute,
  // the caller as owner and no lock. The ones after it each miss a condition; "Ab12Cde", for
  // example, has seven characters after the dash where the others have six.
  leave("cimreport-Ab12Cd", true);
  leave("cimreport-young1", false);
  leave("cimreport-locked", true);
  leave("cimreport-Ab12Cde", true);  // not such a name
  std::filesystem::create_directory_symlink("cimreport-locked", tmp + "/cimreport-linked");
  // The names stand in the order in which Files returns them, capitals before small letters.
  std::vector<std::string> kept{"cimreport-Ab12Cde", "cimreport-linked", "cimreport-locked", "cimreport-young1"};
  if (geteuid() == 0) {  // only root can give a directory away
    leave("cimreport-nobody", true);
    ASSERT_EQ(chown((tmp + "/cimreport-nobody").c_str(), 65534, 65534), 0);
    // Position 3 lies between "cimreport-locked" and "cimreport-young1", which keeps the expected
    // list sorted.
    kept.insert(kept.begin() + 3, "cimreport-nobody");
  }
  // The test plays a run still in progress by locking the directory itself. The lock belongs to
  // this open descriptor and lasts until it is closed, so the close must come after the program
  // has ended.
  const int holder = open((tmp + "/cimreport-locked").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  const TProgramRun run = RunProgram(directory, {"-n", example, "-o", "-"}, "TMPDIR=" + ShellQuote(tmp) + " ");
  close(holder);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(tmp), kept);
  // The directory was also reachable through the link "cimreport-linked", so its files are checked
  // as well: neither path may have led to their removal.
  EXPECT_EQ(Files(tmp + "/cimreport-locked"), (std::vector<std::string>{".report.txt.Ab12Cd", "report.txt"}));
}

// A run that waits for its namespace holds its private directory locked: another run, even
// after a minute, leaves it alone.
TEST(CimreportRun, DashOutputNeverRemovesTheDirectoryOfARunStillGoing) {
  TTempDir directory;
  const std::string tmp = directory / "tmp";
  std::filesystem::create_directory(tmp);
  const std::string feed = directory / "feed";
  ASSERT_EQ(mkfifo(feed.c_str(), 0600), 0);
  // Filled by the thread below and read after join, which makes the access from both threads well
  // ordered. The flag is atomic because the loop reads it while the thread still runs.
  TProgramRun waiting{};
  std::atomic<bool> ended{false};
  std::thread first([&] {
    waiting = RunProgram(directory, {"-n", feed, "-o", "-"}, "TMPDIR=" + ShellQuote(tmp) + " ");
    ended = true;
  });
  // The pipe opens for writing once the run has opened it for reading, its directory made; a run
  // that ended first has failed.
  int writer = -1;
  while (writer < 0 && !ended) {
    // Without O_NONBLOCK this open would wait for a reader, for ever if the run had already
    // failed; with it the open fails until there is one, and the loop can look at the flag.
    // O_CLOEXEC keeps the second run from inheriting the writing end.
    writer = open(feed.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) std::this_thread::yield();
  }
  if (writer >= 0) {
    EXPECT_EQ(Files(tmp).size(), 1u);
    const std::string own = tmp + "/" + Files(tmp).front();
    // With its time two minutes back, the directory is old enough to be removed, and the lock of
    // the waiting run is what has to protect it.
    std::filesystem::last_write_time(own, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    const TTempDir elsewhere;  // a folder of its own, for its own captured output
    const TProgramRun second = RunProgram(elsewhere, {"-n", example, "-o", "-"}, "TMPDIR=" + ShellQuote(tmp) + " ");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(std::filesystem::is_directory(own));
    const std::string text = ReadFile(example);
    // Clears O_NONBLOCK, so that the write waits for the reader when the text is larger than the
    // pipe's buffer. Otherwise it could stop after a part, and the size check would fail.
    fcntl(writer, F_SETFL, 0);
    EXPECT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Closing the last writing end gives the waiting run its end of file. Without it the program
    // would go on reading and the join below would not return.
    close(writer);
  }
  first.join();
  EXPECT_EQ(waiting.status, 0) << waiting.err;
  EXPECT_NE(waiting.out.find("srv-build-01"), std::string::npos);
  // Having finished normally, the first run has removed its directory itself.
  EXPECT_TRUE(Files(tmp).empty());
}

TEST(CimreportRun, SavedNamespaceReplacesTheOldFileWhole) {
  TTempDir directory;
  std::ofstream(directory / "saved.json") << "old";
  // A mode that a newly created file does not get under the usual umask, so that the check below
  // can tell a kept mode from a default one.
  chmod((directory / "saved.json").c_str(), 0640);
  TProgramRun run = RunProgram(directory, {"-n", example, "--save-namespace", "saved.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(directory.path.string()), std::vector<std::string>{"saved.json"});
  struct stat status {};
  ASSERT_EQ(stat((directory / "saved.json").c_str(), &status), 0);
  // The mask drops the file type bits, which st_mode holds beside the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  TProgramRun again = RunProgram(directory, {"-n", "saved.json", "-o", "-"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("srv-build-01"), std::string::npos);
}

// A namespace saved as inventory.txt and read back would be replaced by its own report, its only
// copy: the same file by a link or a hard link is refused too.
TEST(CimreportRun, AReportNeverReplacesTheNamespaceItReads) {
  TTempDir directory;
  TProgramRun run = RunProgram(directory, {"-n", example, "--save-namespace", "inventory.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = ReadFile(directory / "inventory.txt");
  // The target is relative to the link's own folder, so it means the inventory.txt beside it.
  std::filesystem::create_symlink("inventory.txt", directory / "linked.txt");
  std::filesystem::create_hard_link(directory / "inventory.txt", directory / "hard.txt");
  // The first case clashes through the default report name, the second through a symbolic link as
  // the report, and the third reads through the symbolic link and would write to the hard link. In
  // the last two the names differ while the file is the same.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"-n", "inventory.txt"}, {"-n", "inventory.txt", "-o", "linked"}, {"-n", "linked.txt", "-o", "hard"}}) {
    SCOPED_TRACE(arguments.back());
    run = RunProgram(directory, arguments);
    EXPECT_EQ(run.status, 2);
    // Two arguments mean that no -o was given, so the name comes from inventory.txt; otherwise the
    // last argument is the -o name, and "hard" gives "hard.txt".
    const std::string report = (arguments.size() == 2 ? std::string("inventory") : arguments.back()) + ".txt";
    EXPECT_EQ(run.err, "cimreport: the report " + report +
                           " is the namespace file read; name another report with -o (see cimreport --help)\n");
  }
  EXPECT_EQ(ReadFile(directory / "inventory.txt"), saved);
  EXPECT_EQ(Files(directory.path.string()), (std::vector<std::string>{"hard.txt", "inventory.txt", "linked.txt"}));
}

// What a killed save left (".saved.json.XXXXXX") goes with the next save of the same file, under
// the rules of the report's own leftovers: unchanged for a minute, and the caller's.
TEST(CimreportRun, SavingRemovesWhatAKilledSaveLeft) {
  TTempDir directory;
  const auto age = [&](const std::string& name) {
    std::ofstream(directory / name) << "{";
    std::filesystem::last_write_time(directory / name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  };
  // Of the three leftovers this is the one to go: it is old and belongs to saved.json. The second
  // is too young, and the third is as old but belongs to a save of other.json.
  age(".saved.json.abc123");
  std::ofstream(directory / ".saved.json.young1") << "{";
  age(".other.json.abc123");
  const TProgramRun run = RunProgram(directory, {"-n", example, "--save-namespace", "saved.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(directory.path.string()),
            (std::vector<std::string>{".other.json.abc123", ".saved.json.young1", "saved.json"}));
}

// A saved namespace that root replaces stays its owner's.
TEST(CimreportRun, SavedNamespaceKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  TTempDir directory;
  std::ofstream(directory / "saved.json") << "old";
  // Root would own any file it creates, so the check of owner and group below fails unless the
  // save passes both on to the new file.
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
  // A copy under an earlier name, made after b.json, so that the expected order cannot come from
  // the order of creation. As the content is the same, the file name is what tells the two
  // machines apart in the report.
  std::filesystem::copy_file(fleet + "/b.json", fleet + "/a.json");
  // The merged namespace is saved outside the fleet's folder, and its name does not end in
  // ".json".
  run = RunProgram(directory, {"-n", fleet, "-o", "fleet", "--save-namespace", "merged.saved"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string report = ReadFile(directory / "fleet.txt");
  // The merged namespace, saved, is the same fleet again.
  run = RunProgram(directory, {"-n", "merged.saved", "-o", "again"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(directory / "again.txt"), report);
  const std::string::size_type first = report.find("\n Machine fixture-host (a.json)\n");
  EXPECT_NE(first, std::string::npos);
  // If the first heading is missing, its position is npos and this check fails too, as no position
  // is greater. The line break and the space in the searched text tie the match to a heading's
  // line.
  EXPECT_GT(report.find("\n Machine fixture-host (b.json)\n"), first);

  // The files are joined in the order given, so the message puts the second file, where the
  // conflict appears, in front and names the first as the one it disagrees with.
  run = RunProgram(directory, {"-n", fleet + "/a.json", "-n", example, "-o", "refused"});
  EXPECT_EQ(run.status, 2);
  // Classes of two versions join; a property that is a key in one and not in the other cannot.
  EXPECT_EQ(run.err, "cimreport: " + example + ": class 'CIM_OperatingSystem': property 'Name': string, but string key in " +
                         fleet + "/a.json\n");
  EXPECT_FALSE(std::filesystem::exists(directory / "refused.txt"));
}

}  // namespace
