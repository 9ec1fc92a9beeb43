// Whole runs of the built cimreport program: exit status, messages, and the output file.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

const std::string program = CIMREPORT_BIN_DIR "/cimreport";
const std::string example = CIMREPORT_SOURCE_DIR "/examples/server.json";

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct TRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program in directory, so that a default output lands there.
TRun RunProgram(const TTempDir& directory, const std::vector<std::string>& arguments) {
  std::string command = "cd " + ShellQuote(directory.path.string()) + " && " + ShellQuote(program);
  for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
  command += " >" + ShellQuote(directory / "stdout") + " 2>" + ShellQuote(directory / "stderr");
  int raw = std::system(command.c_str());
  TRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(directory / "stdout"), ReadFile(directory / "stderr")};
  std::filesystem::remove(directory / "stdout");
  std::filesystem::remove(directory / "stderr");
  return run;
}

// Everything in directory after a run: a refused run leaves it empty.
std::vector<std::string> Files(const TTempDir& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(CimreportRun, HelpAndVersion) {
  TTempDir directory;
  TRun help = RunProgram(directory, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: cimreport [--namespace FILE | --root DIR] [--output NAME]", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  TRun version = RunProgram(directory, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "cimreport " CIMREPORT_VERSION "\n");
}

TEST(CimreportRun, BadCommandLinesExitTwoAndWriteNothing) {
  const struct {
    std::vector<std::string> arguments;
    const char* err;
  } cases[] = {
      {{"--root", "/tmp", "--namespace", example}, "cimreport: --namespace and --root name two sources; give one (see cimreport --help)\n"},
      {{"--bogus"}, "cimreport: unknown option '--bogus' (see cimreport --help)\n"},
      {{"--namespace"}, "cimreport: option --namespace needs a value (see cimreport --help)\n"},
      {{"--namespace", example, "extra"}, "cimreport: unexpected argument 'extra' (see cimreport --help)\n"},
  };
  for (const auto& test : cases) {
    TTempDir directory;
    TRun run = RunProgram(directory, test.arguments);
    EXPECT_EQ(run.status, 2) << test.err;
    EXPECT_EQ(run.err, test.err);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Files(directory).empty()) << test.err;
  }
}

TEST(CimreportRun, BadNamespaceFileExitsTwoBeforeThePlugInRuns) {
  TTempDir directory;
  std::string bad = (directory.path.parent_path() / (directory.path.filename().string() + ".json")).string();
  {
    std::ofstream file(bad);
    file << R"({"classes": [{"name": "A", "properties": [{"name": "X", "type": "uint64"}]}],
 "instances": [{"class": "A", "properties": {"X": "fast"}}]})";
  }
  TRun run = RunProgram(directory, {"--namespace", bad, "--output", "inventory"});
  std::filesystem::remove(bad);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cimreport: " + bad + ": /instances/0/properties/X: expected uint64, found a string\n");
  EXPECT_TRUE(Files(directory).empty());

  run = RunProgram(directory, {"--namespace", directory / "missing.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cimreport: " + directory / "missing.json" + ": cannot open file: No such file or directory\n");
  EXPECT_TRUE(Files(directory).empty());
}

TEST(CimreportRun, PlugInThatCannotBeUsedExitsOne) {
  TTempDir directory;
  TRun run = RunProgram(directory, {"--namespace", example, "--plugin", "/nonexistent/libtext.so"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: cannot load plug-in: /nonexistent/libtext.so: cannot open shared object file: "
                     "No such file or directory\n");
  const std::string core = CIMREPORT_BIN_DIR "/libnxacore.so";
  run = RunProgram(directory, {"--namespace", example, "--plugin", core});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cimreport: plug-in " + core + " has no text_CreateINamespaceConsumer: " + core +
                         ": undefined symbol: text_CreateINamespaceConsumer\n");
  EXPECT_TRUE(Files(directory).empty());
}

TEST(CimreportRun, ReportFailureNamesTheStatus) {
  TTempDir directory;
  TRun run = RunProgram(directory, {"--namespace", example, "--output", directory / "no/such/dir/report"});
  EXPECT_EQ(run.status, 1);
  const std::string last = "cimreport: Failed to open file (status 11)\n";
  ASSERT_GE(run.err.size(), last.size()) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
}

TEST(CimreportRun, ExampleServerReportIsWritten) {
  TTempDir directory;
  TRun run = RunProgram(directory, {"--namespace", example, "--output", "inventory"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Files(directory), std::vector<std::string>{"inventory.txt"});
  std::string report = ReadFile(directory / "inventory.txt");
  EXPECT_NE(report.find("srv-build-01"), std::string::npos);
  EXPECT_NE(report.find("45.5 \xC2\xB0" "C"), std::string::npos);
}

TEST(CimreportRun, DefaultOutputNameIsInventory) {
  TTempDir directory;
  TRun run = RunProgram(directory, {"--namespace", example});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(directory), std::vector<std::string>{"inventory.txt"});
}

}  // namespace
