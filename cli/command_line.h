// The command line of cimreport: its options and their parsing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace NCimreport {

// A command line that cannot be run; what() is one line without the program name.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TOptions {
  enum class TAction { Report, Help, Version };
  TAction action = TAction::Report;
  std::vector<std::string> namespaceFiles;  // files and folders of them; empty: collect the running machine
  std::string collectRoot;        // empty: the running machine's /sys, /proc and /etc
  std::string saveNamespaceFile;  // empty: save nothing
  std::string outputName;         // empty when not given; "-" is standard output
  std::string pluginPath;         // empty: the default found from the program's place
  std::string format = "text";    // --format: the plug-in that writes the report, by its name
  bool showAll = false;           // also the block devices that hold nothing; with --diff, volatile values
  std::string diffOld;            // --diff OLD NEW: the two inventories compared; empty: no comparison
  std::string diffNew;
  bool exitCode = false;          // --exit-code: the status says whether the inventories differ
  bool quiet = false;             // --quiet: no line naming the files written
  bool brief = false;             // --brief: only the machine at a glance and what needs attention
  std::string widthText;          // --width as given; empty when not given
  int width = 0;                  // --width N: the page width; 0: the default of the output

  // The narrowest and the widest page a report is laid out on.
  static constexpr int kNarrowestWidth = 60;
  static constexpr int kWidestWidth = 10000;

  // A run that only saves the namespace writes no report unless --output asks for one.
  bool WritesReport() const { return saveNamespaceFile.empty() || !outputName.empty(); }
  bool ReportsToStandardOutput() const { return outputName == "-"; }
  // Without --output: "changes" for --diff, the file's own name for one namespace file
  // ("a/server.json" gives "server"), "fleet" for several or a folder, else "inventory".
  std::string ReportName() const;
  bool Compares() const { return !diffOld.empty(); }
  // What the format's plug-in appends to the report's name: ".txt" of "text", ".jsonl" of "json".
  std::string ReportSuffix() const;
  // The report's file: ReportName() with the format's suffix.
  std::string ReportFile() const { return ReportName() + ReportSuffix(); }
};

// The names of the formats --format takes, each the name of the plug-in that writes it.
std::vector<std::string> FormatNames();

// Parses the arguments after the program name, the way getopt_long does: short options beside
// the long ones, values as the next argument or after "=" (long) or attached (short), and "--"
// ending the options. --help and --version stand alone.
TOptions ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

}  // namespace NCimreport
