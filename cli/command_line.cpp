// The command line of cimreport: its options and their parsing.
#include "cli/command_line.h"

namespace NCimreport {

namespace {

struct TValueOption {
  const char* name;
  std::string TOptions::*field;
};

const TValueOption valueOptions[] = {
    {"--namespace", &TOptions::namespaceFile},
    {"--output", &TOptions::outputName},
    {"--plugin", &TOptions::pluginPath},
};

}  // namespace

std::string UsageText() {
  return "usage: cimreport --namespace FILE [--output NAME] [--plugin PATH]\n"
         "       cimreport --help | --version\n"
         "Writes the text report of the CIM namespace in FILE to NAME.txt.\n"
         "  --namespace FILE  the namespace to report, a JSON file (docs/namespace-format.md)\n"
         "  --output NAME     base name of the report file, \".txt\" is appended (default: report)\n"
         "  --plugin PATH     the report plug-in (default: libtext.so beside this program)\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "Exit status: 0 report written, 1 report failed, 2 bad command line or namespace file.\n";
}

TOptions ParseCommandLine(const std::vector<std::string>& arguments) {
  TOptions options;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help") {
      options.action = TOptions::TAction::Help;
      return options;
    }
    if (argument == "--version") {
      options.action = TOptions::TAction::Version;
      return options;
    }
    const TValueOption* option = nullptr;
    std::string value;
    bool hasValue = false;
    for (const TValueOption& candidate : valueOptions) {
      std::string name = candidate.name;
      if (argument == name) {
        option = &candidate;
      } else if (argument.compare(0, name.size() + 1, name + "=") == 0) {
        option = &candidate;
        value = argument.substr(name.size() + 1);
        hasValue = true;
      }
    }
    if (option == nullptr) {
      if (argument.size() > 1 && argument[0] == '-') throw TUsageError("unknown option '" + argument + "'");
      throw TUsageError("unexpected argument '" + argument + "'");
    }
    if (!hasValue) {
      if (i + 1 == arguments.size()) throw TUsageError(std::string("option ") + option->name + " needs a value");
      value = arguments[++i];
    }
    for (const std::string& earlier : seen) {
      if (earlier == option->name) throw TUsageError(std::string("option ") + option->name + " is given twice");
    }
    if (value.empty()) throw TUsageError(std::string("option ") + option->name + " needs a non-empty value");
    seen.push_back(option->name);
    options.*(option->field) = value;
  }
  return options;
}

}  // namespace NCimreport
