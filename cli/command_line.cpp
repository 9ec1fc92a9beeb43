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
    {"--save-namespace", &TOptions::saveNamespaceFile},
    {"--root", &TOptions::collectRoot},
};

}  // namespace

std::string UsageText() {
  return "usage: cimreport [--namespace FILE | --root DIR] [--output NAME] [--save-namespace FILE]\n"
         "                 [--plugin PATH]\n"
         "       cimreport --help | --version\n"
         "Writes the hardware inventory report of this machine, or of a saved namespace, to NAME.txt.\n"
         "  --namespace FILE       report the namespace in FILE, a JSON file, instead of this machine\n"
         "  --root DIR             collect from DIR/sys, DIR/proc and DIR/etc instead of this machine\n"
         "  --output NAME          base name of the report file, \".txt\" is appended (default: inventory)\n"
         "  --save-namespace FILE  also write the namespace to FILE, to report it elsewhere later;\n"
         "                         without --output, only FILE is written\n"
         "  --plugin PATH          the report plug-in (default: libtext.so beside this program)\n"
         "  --help                 show this help and exit\n"
         "  --version              show the version and exit\n"
         "Exit status: 0 done, 1 report or collection failed, 2 bad command line or namespace file.\n";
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
  if (!options.namespaceFile.empty() && !options.collectRoot.empty()) {
    throw TUsageError("--namespace and --root name two sources; give one");
  }
  return options;
}

}  // namespace NCimreport
