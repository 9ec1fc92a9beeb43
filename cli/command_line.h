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
  std::string namespaceFile;      // empty: collect the running machine
  std::string collectRoot;        // empty: the running machine's /sys, /proc and /etc
  std::string saveNamespaceFile;  // empty: save nothing
  std::string outputName;         // empty when not given
  std::string pluginPath;         // empty: the default beside the program

  // A run that only saves the namespace writes no report unless --output asks for one.
  bool WritesReport() const { return saveNamespaceFile.empty() || !outputName.empty(); }
  std::string ReportName() const { return outputName.empty() ? "inventory" : outputName; }
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after "=". --help and --version end the parsing.
TOptions ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

}  // namespace NCimreport
