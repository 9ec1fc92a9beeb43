// The command line of cimreport: its options and their parsing.
#include "cli/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>

#include "host/page_width.h"

namespace NCimreport {

namespace {

// One row per option. ParseCommandLine builds both of getopt_long's option lists from these rows,
// then uses the row of each option it reads to decide where the value goes. The member pointers
// let a value land in the right TOptions field without a branch per option. A row with neither
// pointer is a flag and needs its own branch in the parsing loop.
struct TOptionDefinition {
  const char* name;
  char shortName;                // 0: long only
  std::string TOptions::*field;  // null: a flag, unless list is given
  std::vector<std::string> TOptions::*list = nullptr;  // an option that may be repeated
};

bool TakesValue(const TOptionDefinition& definition) {
  return definition.field != nullptr || definition.list != nullptr;
}

// The short names of the long-only options are values getopt_long returns, never letters.
const TOptionDefinition optionDefinitions[] = {
    {"namespace", 'n', nullptr, &TOptions::namespaceFiles},
    {"root", 'r', &TOptions::collectRoot},
    {"output", 'o', &TOptions::outputName},
    {"width", 'w', &TOptions::widthText},
    {"save-namespace", 0, &TOptions::saveNamespaceFile},
    {"plugin", 0, &TOptions::pluginPath},
    {"format", 0, &TOptions::format},
    {"diff", 0, &TOptions::diffOld},
    {"exit-code", 0, nullptr},
    {"all", 'a', nullptr},
    {"brief", 'b', nullptr},
    {"quiet", 'q', nullptr},
    {"help", 'h', nullptr},
    {"version", 'V', nullptr},
};
// Above every value a char can hold, so the number of a long-only option cannot collide with a
// letter.
constexpr int longOnlyBase = 256;

// The number getopt_long returns for a row: "namespace" gives 'n', while "save-namespace", at
// index 4 without a letter, gives 256 + 4 = 260. Moving a row changes such a number, which does no
// harm because both lists are rebuilt from the table on each parse.
int ValueOf(std::size_t index) {
  const TOptionDefinition& definition = optionDefinitions[index];
  return definition.shortName != 0 ? definition.shortName : longOnlyBase + static_cast<int>(index);
}

// The inverse of ValueOf, by linear search. When nothing matches it returns null and leaves *index
// untouched.
const TOptionDefinition* DefinitionOf(int value, std::size_t* index) {
  for (std::size_t i = 0; i < std::size(optionDefinitions); ++i) {
    if (ValueOf(i) == value) {
      *index = i;
      return &optionDefinitions[i];
    }
  }
  return nullptr;
}

std::string LongName(const TOptionDefinition& definition) { return std::string("--") + definition.name; }

// The page width of --width: a whole number of columns, from the narrowest page a table of
// several columns still reads on to the widest one.
int PageWidthOf(const std::string& text) {
  // Text that gives no number comes back as an empty optional, so that is tested before the value
  // is read. Both bounds are themselves accepted.
  const std::optional<std::int32_t> width = NPageWidth::FromValue(NORXNXA20::TCIMValue::String(text));
  if (!width || *width < TOptions::kNarrowestWidth || *width > TOptions::kWidestWidth) {
    throw TUsageError("option --width needs a number of columns from " + std::to_string(TOptions::kNarrowestWidth) +
                      " to " + std::to_string(TOptions::kWidestWidth) + ", not '" + text + "'");
  }
  return *width;
}

// The formats, each the name of the plug-in that writes it, and the suffix of its report file.
struct TFormat {
  const char* name;
  const char* suffix;
};
// ReportSuffix, FormatNames and the check of --format all read this table. The usage text and the
// message for an unknown format spell the names out, so a new row means changing those too.
constexpr TFormat formats[] = {{"text", ".txt"}, {"json", ".jsonl"}};

// The match is exact, case included: "JSON" is not found. The pointer is into the static table, so
// it stays valid; null means an unknown name.
const TFormat* FindFormat(const std::string& name) {
  for (const TFormat& format : formats) {
    if (name == format.name) return &format;
  }
  return nullptr;
}

// getopt_long keeps its place in globals.
std::mutex parserLock;

}  // namespace

std::vector<std::string> FormatNames() {
  std::vector<std::string> names;
  for (const TFormat& format : formats) names.emplace_back(format.name);
  return names;
}

// The first rule that applies wins: an explicit --output, then a comparison, then this machine's
// inventory, then the namespace files.
std::string TOptions::ReportName() const {
  if (!outputName.empty()) return outputName;
  if (Compares()) return "changes";
  if (namespaceFiles.empty()) return "inventory";
  // A report of a saved namespace never takes the name of this machine's own report.
  std::error_code error;
  // The overload with an error code does not throw: a path that is missing or cannot be read
  // counts as no folder, and the name is then taken from the path itself.
  if (namespaceFiles.size() > 1 || std::filesystem::is_directory(namespaceFiles.front(), error)) return "fleet";
  // Only the last extension and the folders are dropped: "saved/server.json" gives "server",
  // "server.old.json" gives "server.old".
  return std::filesystem::path(namespaceFiles.front()).stem().string();
}

// ParseCommandLine refuses unknown formats, so the fallback matters only for options filled in
// some other way.
std::string TOptions::ReportSuffix() const {
  const TFormat* found = FindFormat(format);
  return found != nullptr ? found->suffix : ".txt";
}

// The width limits, format names and defaults are written out as plain text here, so they must be
// changed by hand along with the table and constants they describe.
std::string UsageText() {
  return "usage: cimreport [-n FILE | -r DIR] [-o NAME] [-w N] [-a] [-b] [-q] [--save-namespace FILE]\n"
         "                 [--format text|json] [--plugin PATH]\n"
         "       cimreport --diff OLD NEW [--exit-code] [-o NAME] [-w N] [-a] [-q] [--format text|json] [--plugin PATH]\n"
         "       cimreport -h | -V\n"
         "Writes the hardware inventory report of this machine, or of a saved namespace, to NAME.txt\n"
         "(NAME.jsonl with --format json).\n"
         "  -n, --namespace FILE       report the namespace in FILE, a JSON file, instead of this machine;\n"
         "                             several, or a folder of *.json files, give one report of the fleet\n"
         "  -r, --root DIR             collect from DIR/sys, DIR/proc and DIR/etc instead of this machine\n"
         "  -o, --output NAME          base name of the report file, \".txt\" is appended (\".jsonl\" with\n"
         "                             --format json; default: inventory; of one namespace file, its name:\n"
         "                             server.json gives server; of several or a folder, fleet); \"-\" writes\n"
         "                             the report to standard output\n"
         "  -w, --width N              lay the report out on N columns, 60 to 10000, borders 2 more\n"
         "                             (default: 200 for a file, the terminal's width for \"-\")\n"
         "  -a, --all                  also show the block devices that hold nothing (empty drives, unused\n"
         "                             loop devices)\n"
         "  -b, --brief                only the machine at a glance and what needs attention\n"
         "  -q, --quiet                no line on standard error naming the files written\n"
         "      --save-namespace FILE  also write the namespace to FILE, to report it elsewhere later;\n"
         "                             without --output, only FILE is written\n"
         "      --diff OLD NEW         report what changed from OLD to NEW, each a namespace file or a\n"
         "                             folder of them for a fleet (default NAME: changes); with -a, values\n"
         "                             that change by themselves (uptime, load, free space) are compared too\n"
         "      --exit-code            with --diff: exit 0 when nothing changed, 1 when something did, 2 on\n"
         "                             trouble\n"
         "      --format NAME          the report's format, named by the plug-in that writes it: text (the\n"
         "                             default, a table laid out on the page) or json (JSON Lines, one\n"
         "                             object per table row, to NAME.jsonl)\n"
         "      --plugin PATH          the report plug-in (default: libFORMAT.so of this installation,\n"
         "                             libtext.so or libjson.so)\n"
         "  -h, --help                 show this help and exit\n"
         "  -V, --version              show the version and exit\n"
         "Exit status: 0 done, 1 report or collection failed, 2 bad command line or namespace file.\n";
}

// Works in three stages: turn the option table into getopt_long's form, read the arguments one by
// one, then check the combinations that single options cannot show. Every refusal is a
// TUsageError, and the options are returned only when all checks pass.
TOptions ParseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long wants writable strings and a program name at index 0. These copies own the
  // characters argv points to, so words must not grow or change once the pointers are taken.
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back("cimreport");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::vector<option> longOptions;
  // '+': stop at the first argument that is no option, like POSIX; ':': report a missing value.
  std::string shortOptions = "+:";
  for (std::size_t i = 0; i < std::size(optionDefinitions); ++i) {
    const TOptionDefinition& definition = optionDefinitions[i];
    const int hasArgument = TakesValue(definition) ? required_argument : no_argument;
    // The null third member makes getopt_long return the row's value instead of storing it through
    // a pointer.
    longOptions.push_back({definition.name, hasArgument, nullptr, ValueOf(i)});
    if (definition.shortName != 0) {
      shortOptions += definition.shortName;
      // A colon after a letter marks a required value; with the present table the string ends up
      // as "+:n:r:o:w:abqhV".
      if (TakesValue(definition)) shortOptions += ':';
    }
  }
  // getopt_long finds the end of the list by this all-zero row.
  longOptions.push_back({nullptr, 0, nullptr, 0});

  TOptions options;
  std::vector<bool> seen(std::size(optionDefinitions), false);
  std::size_t given = 0;
  // Held until the function returns or throws, because optind, optarg and optopt are read all
  // through the loop and optind once more after it.
  std::lock_guard<std::mutex> hold(parserLock);
  optind = 0;  // a fresh scan
  opterr = 0;
  const int argc = static_cast<int>(words.size());
  int taken = 0;  // the arguments before this one are read
  for (;;) {
    const int value = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (value == -1) {
      // --diff OLD NEW: the first argument that is no option is NEW, and options may follow it.
      if (!options.diffOld.empty() && options.diffNew.empty() && optind < argc) {
        // For "--diff a b -q", scanning stops at b, index 3. Taking it moves optind to 4, so the
        // next round goes on with -q.
        options.diffNew = words[static_cast<std::size_t>(optind++)];
        // After "--" getopt_long would set optind back to the first argument that is no option.
        taken = optind;
        if (options.diffNew.empty()) throw TUsageError("option --diff needs a non-empty NEW");
        continue;
      }
      break;
    }
    const std::string word = words[static_cast<std::size_t>(optind - 1)];
    if (value == '?') {
      if (word.compare(0, 2, "--") == 0 || optopt == 0) throw TUsageError("unknown option '" + word + "'");
      throw TUsageError(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
    }
    std::size_t index = 0;
    if (value == ':') {
      // For a missing value optopt holds the option's own number, also for a long-only one: a
      // final "--format" gives 262, which leads back to its row.
      const TOptionDefinition* definition = DefinitionOf(optopt, &index);
      const std::string name = word.compare(0, 2, "--") == 0 || definition == nullptr
                                   ? (definition != nullptr ? LongName(*definition) : word)
                                   : std::string("-") + definition->shortName;
      throw TUsageError("option " + name + " needs a value");
    }
    // Any value left here came from the table through ValueOf, so the lookup finds its row.
    const TOptionDefinition& definition = *DefinitionOf(value, &index);
    // Only list options may repeat. Flags are refused as well, and the message uses the long name
    // even when the letter was typed: "-a -a" reports --all.
    if (seen[index] && definition.list == nullptr) throw TUsageError("option " + LongName(definition) + " is given twice");
    seen[index] = true;
    ++given;
    if (TakesValue(definition)) {
      // With empty values refused here, the later checks can take an empty field to mean that the
      // option was not given.
      if (*optarg == '\0') throw TUsageError("option " + LongName(definition) + " needs a non-empty value");
      if (definition.list != nullptr) {
        (options.*(definition.list)).push_back(optarg);
      } else {
        options.*(definition.field) = optarg;
      }
    } else if (definition.shortName == 'a') {
      options.showAll = true;
    } else if (definition.shortName == 'b') {
      options.brief = true;
    } else if (definition.shortName == 'q') {
      options.quiet = true;
    } else if (definition.field == nullptr && std::string(definition.name) == "exit-code") {
      // This flag has no letter to tell it by, so its name is compared.
      options.exitCode = true;
    } else if (options.action == TOptions::TAction::Report) {
      // The first of --help and --version names the refusal when both are given.
      options.action = definition.shortName == 'h' ? TOptions::TAction::Help : TOptions::TAction::Version;
    }
  }
  // For "--diff a -- b", b is taken at index 4 and taken becomes 5, but the next call puts optind
  // back to 4. The larger of the two keeps b from being refused as unexpected.
  const int rest = std::max(optind, taken);
  if (rest < argc) throw TUsageError("unexpected argument '" + words[static_cast<std::size_t>(rest)] + "'");
  // The count covers every option read, so "--help --version" is refused as well as "--help -q".
  if (options.action != TOptions::TAction::Report && given > 1) {
    throw TUsageError(std::string(options.action == TOptions::TAction::Help ? "--help" : "--version") +
                      " takes no other option");
  }
  if (options.Compares()) {
    if (options.diffNew.empty()) throw TUsageError("option --diff needs two inventories, OLD and NEW");
    if (!options.namespaceFiles.empty() || !options.collectRoot.empty() || !options.saveNamespaceFile.empty()) {
      throw TUsageError("--diff compares two saved inventories; it takes no --namespace, --root or --save-namespace");
    }
    if (options.brief) throw TUsageError("--brief is a quick look at inventories, not at their changes");
  } else if (options.exitCode) {
    throw TUsageError("--exit-code goes with --diff");
  }
  if (!options.widthText.empty()) options.width = PageWidthOf(options.widthText);
  // The suffix is appended to the name's last part: a folder there ("out/", ".") would give a
  // hidden file named ".txt" in it.
  const std::string::size_type slash = options.outputName.rfind('/');
  // "out/" leaves an empty last part and is refused, "out/x" leaves "x" and passes; without a
  // slash the whole name is tested, so "-" passes too.
  const std::string lastPart = slash == std::string::npos ? options.outputName : options.outputName.substr(slash + 1);
  if (!options.outputName.empty() && (lastPart.empty() || lastPart == "." || lastPart == "..")) {
    throw TUsageError("option --output needs a file's name, not the folder '" + options.outputName + "'");
  }
  if (FindFormat(options.format) == nullptr) {
    throw TUsageError("unknown format '" + options.format + "' of --format: give text or json");
  }
  if (!options.namespaceFiles.empty() && !options.collectRoot.empty()) {
    throw TUsageError("--namespace and --root name two sources; give one");
  }
  return options;
}

}  // namespace NCimreport
