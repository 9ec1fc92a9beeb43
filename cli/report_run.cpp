// One run of cimreport: command line, namespace, plug-in, report, exit status.
#include "cli/report_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>

#include "namespace_model/change_namespace.h"
#include "cli/command_line.h"
#include "cli/held_messages_logger.h"
#include "cli/namespace_file_save.h"
#include "namespace_model/namespace_file.h"
#include "cli/namespace_source.h"
#include "cli/page_width_choice.h"
#include "cli/plugin_library.h"
#include "cli/private_directory.h"
#include "cli/run_checks.h"
#include "cli/written_files.h"
#include "host/namespace_consumer.h"
#include "host/page_width.h"
#include "host/status.h"
#include "text_rules/terminal_text.h"

namespace NCimreport {

namespace {

struct TOutcome {
  int status;
  std::string message;  // empty on success
};

// The plug-in of the run, loaded before any namespace is read, so that a plug-in that cannot be
// used fails the run at once rather than after every file has been parsed.
struct TLoadedPlugin {
  // The format names the plug-in: its factory, and the name its consumer gives.
  TLoadedPlugin(const std::string& path, const std::string& format)
      : name(format), library(path), factory(library.FindFactory(name)) {}

  std::string name;
  TPluginLibrary library;
  TCreateINamespaceConsumer factory;
};

// A library given with --plugin that writes another format says which, so that the fix is one
// option away; nothing when it writes none or cannot be loaded at all.
std::string FormatHint(const TOptions& options) {
  if (options.pluginPath.empty()) return "";
  try {
    const TPluginLibrary library(options.pluginPath);
    for (const std::string& format : FormatNames()) {
      if (format != options.format && library.HasFactory(format)) return "; it writes --format " + format;
    }
  } catch (const TPluginError&) {
  }
  return "";
}

// Everything the plug-in's code touches, down to the exception it throws, is finished with
// before the library is unloaded: its vtables and destructors live in it.
TOutcome RunPlugin(const TLoadedPlugin& plugin, const NORXNXA20::PCIMNamespace& cimNamespace,
                   const std::string& outputName, const TOptions& options, int pageWidth,
                   const THeldMessagesLogger& logger) {
  const std::string& pluginPath = plugin.library.GetPath();
  const std::string& pluginName = plugin.name;
  const TCreateINamespaceConsumer factory = plugin.factory;
  try {
    // The consumer belongs to the plug-in; the host holds only this plain pointer.
    NORXNXA20::INamespaceConsumer* consumer = factory();
    if (consumer == nullptr) return {NExit::ReportFailed, "plug-in " + pluginPath + " made no consumer"};
    const std::string name = consumer->GetName(NORXNXA20::TCIMContext());
    if (name != pluginName) {
      return {NExit::ReportFailed, "plug-in " + pluginPath + " is named '" + name + "', not '" + pluginName + "'"};
    }
    NORXNXA20::TCIMContext context;
    context["filename"] = NORXNXA20::TCIMValue::String(outputName);
    if (options.showAll) context["all"] = NORXNXA20::TCIMValue::Boolean(true);
    if (options.brief) context["brief"] = NORXNXA20::TCIMValue::Boolean(true);
    context[NPageWidth::kContextKey] = NORXNXA20::TCIMValue::Unsigned(static_cast<std::uint64_t>(pageWidth));
    consumer->Consume(cimNamespace, context);
  } catch (const NORXNXA20::TNXAException& failure) {
    // The last message the plug-in logged says what failed and where; the status text is the
    // fallback. The status number means nothing to the reader, and the reason says it already.
    const std::vector<std::string> messages = logger.Messages();
    return {NExit::ReportFailed, messages.empty() ? std::string(failure.what()) : messages.back()};
  } catch (const std::bad_alloc&) {
    return {NExit::ReportFailed, "out of memory"};
  } catch (const std::exception& failure) {
    return {NExit::ReportFailed, failure.what()};
  } catch (...) {
    return {NExit::ReportFailed, "the report failed with an unknown exception"};
  }
  return {NExit::Success, std::string()};
}

// How the writer's failures, and the host's, name the partial report they leave.
constexpr char kPartialClause[] = "; the partial report is ";

// A failure of a report for standard output, as its reader can use it: "cannot write
// /tmp/cimreport-Ab12Cd/report.txt: No space left on device; the partial report is ..." becomes
// "cannot write a temporary copy of the report in /tmp: No space left on device".
std::string WithoutPrivatePaths(std::string message, const std::string& reportPath,
                                const TPrivateDirectory& directory) {
  const std::size_t clause = message.find(kPartialClause);
  if (clause != std::string::npos) message.erase(clause);
  const std::string& path = directory.GetPath();
  const std::size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
  const std::string copy = "a temporary copy of the report in " + parent;
  for (std::size_t at = message.find(reportPath); at != std::string::npos; at = message.find(reportPath, at)) {
    message.replace(at, reportPath.size(), copy);
    at += copy.size();
  }
  return message;
}

// Identity and last change of a file: a plug-in that wrote its report changed one of them.
struct TFileStamp {
  dev_t device;
  ino_t inode;
  off_t size;
  long seconds;
  long nanoseconds;
  bool operator==(const TFileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && seconds == other.seconds &&
           nanoseconds == other.nanoseconds;
  }
};

// What the report file was before the run, to tell whether the plug-in wrote it.
std::optional<TFileStamp> StampOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return TFileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

class TRun {
 public:
  TRun(std::ostream& output, std::ostream& errors) : out(output), err(errors) {}

  int Run(const std::vector<std::string>& arguments, const std::string& version) {
    TOptions options;
    try {
      options = ParseCommandLine(arguments);
      reportsDifference = options.exitCode;
      if (options.action == TOptions::TAction::Help) {
        out << UsageText();
        return NExit::Success;
      }
      if (options.action == TOptions::TAction::Version) {
        out << "cimreport " << version << "\n";
        return NExit::Success;
      }
      CheckCollectRoot(options);
      CheckSaveTarget(options);
      CheckReportTarget(options);
    } catch (const TUsageError& error) {
      return Fail(NExit::BadInput, std::string(error.what()) + " (see cimreport --help)");
    }
    std::optional<TLoadedPlugin> plugin;
    if (options.WritesReport()) {
      try {
        plugin.emplace(options.pluginPath.empty() ? DefaultPluginPath(options.format) : options.pluginPath, options.format);
      } catch (const TPluginError& error) {
        return Fail(NExit::ReportFailed, error.what() + FormatHint(options));
      }
    }
    // For standard output the plug-in writes its file into a directory of this run's own, made
    // before the collection so that an interrupted run leaves nothing behind either.
    std::optional<TPrivateDirectory> directory;
    if (options.WritesReport() && options.ReportsToStandardOutput()) {
      try {
        directory.emplace();
      } catch (const std::runtime_error& error) {
        return Fail(NExit::ReportFailed, error.what());
      }
    }
    try {
      if (options.Compares()) {
        cimNamespace = CompareInventoryFiles(options.diffOld, options.diffNew, options.showAll, &differs);
      } else {
        cimNamespace = ObtainNamespace(options);
      }
    } catch (const TNamespaceFileError& error) {
      return Fail(NExit::BadInput, error.what());
    } catch (const TCollectionError& error) {
      return Fail(NExit::ReportFailed, error.what());
    }

    if (!options.saveNamespaceFile.empty()) {
      try {
        SaveNamespaceFile(*cimNamespace, options.saveNamespaceFile);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& error) {
        return Fail(NExit::ReportFailed, error.what());
      }
    }
    if (!options.WritesReport()) return Succeed(options);
    if (!directory) {
      const int status = Report(*plugin, options, options.ReportName());
      return status == NExit::Success ? Succeed(options) : status;
    }

    // The finished report is copied out.
    const std::string name = directory->GetPath() + "/report";
    const int status = Report(*plugin, options, name, &*directory);
    if (status != NExit::Success) return status;
    std::ifstream report(name + options.ReportSuffix(), std::ios::binary);
    if (!report) return Fail(NExit::ReportFailed, "cannot read the report written: " + std::string(std::strerror(errno)));
    errno = 0;
    out << report.rdbuf();
    out.flush();
    if (!out) {
      // The system's reason when the stream's last write left one ("No space left on device").
      const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
      return Fail(NExit::ReportFailed, "cannot write the report to standard output" + reason);
    }
    return Succeed(options);
  }

  // With --diff --exit-code: 0 the same, 1 different, 2 any trouble.
  int StatusOf(int status) const {
    if (!reportsDifference) return status;
    if (status != NExit::Success) return NExit::BadInput;
    return differs ? NExit::Differs : NExit::Success;
  }

 private:
  int Fail(int status, const std::string& message) {
    err << "cimreport: " << NCoreText::ShowControls(message) << "\n";
    return status;
  }

  // The files written are named in one line, so that the user knows where the report went.
  int Succeed(const TOptions& options) {
    const std::string line = WrittenFilesLine(options);
    if (!line.empty()) err << "cimreport: " << NCoreText::ShowControls(line) << "\n";
    return NExit::Success;
  }

  // A report left unfinished is kept as "<name>.txt.partial" (".jsonl.partial") by the writer; a failure whose message
  // does not say so yet (out of memory, say) is told where it is. The stamp before the run keeps an
  // older run's partial report from being named. A report for standard output is written in this
  // run's private directory, which goes with its partial report: its message names neither.
  int Report(const TLoadedPlugin& plugin, const TOptions& options, const std::string& name,
             const TPrivateDirectory* privateDirectory = nullptr) {
    const std::string reportPath = name + options.ReportSuffix();
    const std::string partialPath = reportPath + ".partial";
    const std::optional<TFileStamp> before = StampOf(reportPath);
    const std::optional<TFileStamp> partialBefore = StampOf(partialPath);
    TOutcome outcome;
    std::vector<std::string> held;
    {
      THeldMessagesLogger logger;
      const int pageWidth = ChoosePageWidth(options.width, options.ReportsToStandardOutput(), TerminalColumns());
      outcome = RunPlugin(plugin, cimNamespace, name, options, pageWidth, logger);
      held = logger.Messages();
    }
    if (outcome.status != NExit::Success) {
      if (privateDirectory != nullptr) {
        outcome.message = WithoutPrivatePaths(outcome.message, reportPath, *privateDirectory);
      } else if (outcome.message.find(kPartialClause) == std::string::npos) {
        const std::optional<TFileStamp> partialAfter = StampOf(partialPath);
        const bool kept = partialAfter && !(partialBefore && *partialBefore == *partialAfter);
        if (kept) outcome.message += kPartialClause + partialPath;
      }
      return Fail(outcome.status, outcome.message);
    }
    for (const std::string& message : held) err << NCoreText::ShowControls(message) << "\n";
    const std::optional<TFileStamp> after = StampOf(reportPath);
    if (!after || (before && *before == *after)) return Fail(NExit::ReportFailed, "the plug-in wrote no report");
    return NExit::Success;
  }

  std::ostream& out;
  std::ostream& err;
  bool reportsDifference = false;
  bool differs = false;

 public:
  // The run's namespace, kept beyond Run so that the caller decides when it goes.
  NORXNXA20::PCIMNamespace cimNamespace;
};

bool leavesNamespaceToExit = false;

// Reachable from this static until the process ends, the namespace is no leak to a leak checker,
// and its objects go with the process's memory, not one by one.
void HoldUntilExit(NORXNXA20::PCIMNamespace cimNamespace) {
  static NORXNXA20::PCIMNamespace* const held = new NORXNXA20::PCIMNamespace;
  *held = std::move(cimNamespace);
}

}  // namespace

void LeaveNamespaceToExit() { leavesNamespaceToExit = true; }

int RunCimreport(const std::vector<std::string>& arguments, const std::string& version,
                 std::ostream& out, std::ostream& err) {
  TRun run(out, err);
  int status = NExit::ReportFailed;
  try {
    status = run.Run(arguments, version);
  } catch (const std::bad_alloc&) {
    err << "cimreport: out of memory\n";
  }
  if (leavesNamespaceToExit) HoldUntilExit(std::move(run.cimNamespace));
  // Trouble, out of memory too, is 2 under --exit-code, never "the inventories differ".
  return run.StatusOf(status);
}

}  // namespace NCimreport
