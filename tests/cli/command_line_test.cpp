// ParseCommandLine: options, their values, and the refusals.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "support/temp_dir.h"

namespace {

using NCimreport::ParseCommandLine;
using NCimreport::TOptions;
using NCimreport::TUsageError;

// An option's value may be the next argument or follow an equals sign, and these two parses use
// both forms. The first gives only a source, so the remaining expectations pin down the defaults:
// an empty string means no output name or plugin was given.
TEST(CommandLine, DefaultsAndValues) {
  TOptions options = ParseCommandLine({"--namespace", "server.json"});
  EXPECT_EQ(options.action, TOptions::TAction::Report);
  EXPECT_EQ(options.namespaceFiles, std::vector<std::string>{"server.json"});
  EXPECT_EQ(options.outputName, "");
  EXPECT_TRUE(options.WritesReport());
  EXPECT_EQ(options.pluginPath, "");
  EXPECT_FALSE(options.quiet);

  // The same variable is assigned again. Finding only a.json in the list shows that server.json
  // did not carry over from the earlier call.
  options = ParseCommandLine({"--output=out/inventory", "--plugin", "/opt/libtext.so", "--namespace=a.json"});
  EXPECT_EQ(options.namespaceFiles, std::vector<std::string>{"a.json"});
  EXPECT_EQ(options.outputName, "out/inventory");
  EXPECT_EQ(options.pluginPath, "/opt/libtext.so");
}

// Repeating this option adds to a list, whichever of its three spellings is used. The expected
// order differs from the alphabetical one, where b.json would precede fleet/, so sorting the list
// would fail here.
TEST(CommandLine, EveryNamespaceInTheOrderGiven) {
  EXPECT_EQ(ParseCommandLine({"-n", "a.json", "--namespace", "fleet/", "--namespace=b.json"}).namespaceFiles,
            (std::vector<std::string>{"a.json", "fleet/", "b.json"}));
}

TEST(CommandLine, ShortOptionsAttachedValuesAndTheEndOfOptions) {
  // What follows the letter in -ofile is its value, so the output name is "file" rather than a run
  // of single-letter flags.
  TOptions options = ParseCommandLine({"-n", "a.json", "-ofile", "-a"});
  EXPECT_EQ(options.namespaceFiles, std::vector<std::string>{"a.json"});
  EXPECT_EQ(options.outputName, "file");
  EXPECT_TRUE(options.showAll);
  EXPECT_FALSE(options.ReportsToStandardOutput());
  // A lone dash is accepted as the value of --output and selects standard output. The closing --
  // has nothing after it, which is allowed.
  options = ParseCommandLine({"-r", "/srv/tree", "--output", "-", "--"});
  EXPECT_EQ(options.collectRoot, "/srv/tree");
  EXPECT_TRUE(options.ReportsToStandardOutput());
  EXPECT_FALSE(options.showAll);
  EXPECT_EQ(ParseCommandLine({"--all"}).showAll, true);
  EXPECT_EQ(ParseCommandLine({"-h"}).action, TOptions::TAction::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, TOptions::TAction::Version);
  EXPECT_EQ(ParseCommandLine({"-V"}).action, TOptions::TAction::Version);
  EXPECT_TRUE(ParseCommandLine({"-q"}).quiet);
  // Flags without a value can share one dash: -aq sets quiet just as -q does.
  EXPECT_TRUE(ParseCommandLine({"-aq", "--namespace", "a.json"}).quiet);
  EXPECT_TRUE(ParseCommandLine({"--quiet"}).quiet);
}

// A report of a saved namespace never takes the name of this machine's own report.
TEST(CommandLine, ReportNamedAfterWhatIsReported) {
  TTempDir directory;
  // This path has no extension and no trailing slash, so it looks just like the plain name "host"
  // in the cases below. The folder has to exist on disk for the expected name to be "fleet"
  // instead of "namespaces".
  const std::string folder = directory / "namespaces";
  std::filesystem::create_directory(folder);
  // A single file gives its name without folders and without the last extension only: web.eu.json
  // becomes web.eu. The leading dot of .hidden does not start an extension, so that name stays
  // whole. Several sources or a folder give "fleet", a comparison gives "changes", and an explicit
  // -o wins over the derived name.
  const struct {
    std::vector<std::string> arguments;
    std::string name;
  } cases[] = {
      {{}, "inventory"},
      {{"--root", "/srv/tree"}, "inventory"},
      {{"-n", "server.json"}, "server"},
      {{"-n", "saved/monday/server.json"}, "server"},
      {{"-n", "host"}, "host"},
      {{"-n", "web.eu.json"}, "web.eu"},
      {{"-n", ".hidden"}, ".hidden"},
      {{"-n", "server.json", "-n", "db.json"}, "fleet"},
      {{"-n", folder}, "fleet"},
      {{"-n", folder + "/"}, "fleet"},
      {{"-n", "server.json", "-o", "mine"}, "mine"},
      {{"--diff", "old.json", "new.json"}, "changes"},
      {{"--diff", folder, folder}, "changes"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ParseCommandLine(test.arguments).ReportName(), test.name) << test.arguments.size();
  }
}

// The list holds the arguments alone, without the program's name, so an empty one stands for a
// bare run and is valid.
TEST(CommandLine, NoArgumentsCollectThisMachine) {
  const TOptions options = ParseCommandLine({});
  EXPECT_TRUE(options.namespaceFiles.empty());
  EXPECT_EQ(options.collectRoot, "");
  EXPECT_TRUE(options.WritesReport());
  EXPECT_EQ(options.ReportName(), "inventory");
}

TEST(CommandLine, SavingTheNamespaceWritesAReportOnlyWhenAskedTo) {
  // Saving alone turns the report off. The next parse adds --output, which turns it back on, and
  // --root, which may be combined with saving.
  EXPECT_FALSE(ParseCommandLine({"--save-namespace", "m.json"}).WritesReport());
  const TOptions both = ParseCommandLine({"--save-namespace", "m.json", "--output", "m", "--root", "/srv/tree"});
  EXPECT_TRUE(both.WritesReport());
  EXPECT_EQ(both.ReportName(), "m");
  EXPECT_EQ(both.collectRoot, "/srv/tree");
}

// OLD is the value of --diff, while NEW is a separate positional argument. That is why other
// options may stand between them, and why NEW is still recognised after --.
TEST(CommandLine, DiffTakesTwoInventoriesWithOptionsBeforeAndAfter) {
  const struct {
    std::vector<std::string> arguments;
    bool exitCode;
    bool showAll;
  } cases[] = {
      {{"--diff", "old.json", "new/"}, false, false},
      {{"--exit-code", "--diff", "old.json", "new/", "--all"}, true, true},
      {{"--diff=old.json", "-a", "new/", "--exit-code"}, true, true},
      {{"--diff", "old.json", "--", "new/"}, false, false},
  };
  for (const auto& test : cases) {
    const TOptions options = ParseCommandLine(test.arguments);
    EXPECT_EQ(options.diffOld, "old.json");
    EXPECT_EQ(options.diffNew, "new/");
    EXPECT_EQ(options.exitCode, test.exitCode);
    EXPECT_EQ(options.showAll, test.showAll);
    EXPECT_EQ(options.ReportName(), "changes");
  }
  // Unlike --namespace, -o may accompany --diff, and it replaces the default name "changes".
  EXPECT_EQ(ParseCommandLine({"--diff", "a", "b", "-o", "weekly"}).ReportName(), "weekly");
}

TEST(CommandLine, Brief) {
  EXPECT_FALSE(ParseCommandLine({}).brief);
  EXPECT_TRUE(ParseCommandLine({"-b"}).brief);
  EXPECT_TRUE(ParseCommandLine({"--brief", "-n", "fleet/"}).brief);
}

TEST(CommandLine, PageWidth) {
  // Zero means that no width was given. It cannot be confused with a requested width, since the
  // accepted range starts at 60.
  EXPECT_EQ(ParseCommandLine({}).width, 0);
  EXPECT_EQ(ParseCommandLine({"--width", "120"}).width, 120);
  // Both ends of the range are accepted: 60 here and 10000 in the next case. The refusals below
  // try 59 and 10001.
  EXPECT_EQ(ParseCommandLine({"-w60"}).width, 60);
  EXPECT_EQ(ParseCommandLine({"--width=10000", "-o", "-"}).width, 10000);
  // Leading zeros are allowed and the number is read as decimal, so 0080 is 80.
  EXPECT_EQ(ParseCommandLine({"-w", "0080"}).width, 80);
  EXPECT_EQ(ParseCommandLine({"--diff", "a", "b", "-w", "80"}).width, 80);
}

// Messages are compared in full, so changing the wording of a refusal means changing this table
// too.
TEST(CommandLine, Refusals) {
  const struct {
    // Some cases hold two mistakes and fix which one is reported: --version with --bogus complains
    // about the unknown option, not about the combination. An empty NEW counts as given but empty,
    // so its message differs from that for a missing NEW.
    std::vector<std::string> arguments;
    // A missing value is reported under the spelling typed, such as -n or -w. Repeated options and
    // bad values are reported under the long name, so -o reports/ speaks of --output. Widths must
    // be digits throughout, which rules out +80 and 0120x, and 99999999999, too large for a 32-bit
    // integer, gets the ordinary range message.
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-s", "a.json"}, "unknown option '-s'"},
      {{"-n"}, "option -n needs a value"},
      {{"--", "-n", "a.json"}, "unexpected argument '-n'"},
      {{"--help", "extra"}, "unexpected argument 'extra'"},
      {{"--version", "--bogus"}, "unknown option '--bogus'"},
      {{"--namespace", "a.json", "--version"}, "--version takes no other option"},
      {{"-h", "-V"}, "--help takes no other option"},
      {{"-a", "--all"}, "option --all is given twice"},
      {{"-q", "--quiet"}, "option --quiet is given twice"},
      {{"a.json"}, "unexpected argument 'a.json'"},
      {{"--namespace"}, "option --namespace needs a value"},
      {{"--output="}, "option --output needs a non-empty value"},
      {{"-o", "reports/"}, "option --output needs a file's name, not the folder 'reports/'"},
      {{"-o", "."}, "option --output needs a file's name, not the folder '.'"},
      {{"--output", "/srv/reports/.."}, "option --output needs a file's name, not the folder '/srv/reports/..'"},
      {{"--namespacefile", "a.json"}, "unknown option '--namespacefile'"},
      {{"--namespace", "a.json", "--root", "/srv/tree"}, "--namespace and --root name two sources; give one"},
      {{"--diff", "a.json"}, "option --diff needs two inventories, OLD and NEW"},
      {{"--diff", "a.json", "b.json", "c.json"}, "unexpected argument 'c.json'"},
      {{"--diff", "a.json", ""}, "option --diff needs a non-empty NEW"},
      {{"--diff", "a.json", "--", "b.json", "c.json"}, "unexpected argument 'c.json'"},
      {{"--diff", "a.json", "b.json", "-n", "c.json"},
       "--diff compares two saved inventories; it takes no --namespace, --root or --save-namespace"},
      {{"--diff", "a.json", "b.json", "--save-namespace", "c.json"},
       "--diff compares two saved inventories; it takes no --namespace, --root or --save-namespace"},
      {{"--exit-code", "-n", "a.json"}, "--exit-code goes with --diff"},
      {{"--width", "59"}, "option --width needs a number of columns from 60 to 10000, not '59'"},
      {{"-w", "10001"}, "option --width needs a number of columns from 60 to 10000, not '10001'"},
      {{"-w", "0120x"}, "option --width needs a number of columns from 60 to 10000, not '0120x'"},
      {{"--width=-80"}, "option --width needs a number of columns from 60 to 10000, not '-80'"},
      {{"-w", "+80"}, "option --width needs a number of columns from 60 to 10000, not '+80'"},
      {{"-w", "99999999999"}, "option --width needs a number of columns from 60 to 10000, not '99999999999'"},
      {{"-w", "80", "--width", "90"}, "option --width is given twice"},
      {{"-w"}, "option -w needs a value"},
      {{"--diff", "a", "b", "--brief"}, "--brief is a quick look at inventories, not at their changes"},
      {{"-b", "--brief"}, "option --brief is given twice"},
  };
  for (const auto& test : cases) {
    try {
      ParseCommandLine(test.arguments);
      // Reached only when the parser returns normally. By default this records a failure without
      // leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << test.message << ": accepted";
    } catch (const TUsageError& error) {
      EXPECT_STREQ(error.what(), test.message);
    }
  }
}

}  // namespace
