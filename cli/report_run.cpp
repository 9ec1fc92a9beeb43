// One run of cimreport: command line, namespace, plug-in, report, exit status.
#include "cli/report_run.h"

#include "cli/command_line.h"
#include "cli/namespace_file.h"
#include "cli/namespace_source.h"
#include "cli/plugin_library.h"
#include "host/namespace_consumer.h"
#include "host/status.h"

namespace NCimreport {

namespace {

const char* const pluginName = "text";

struct TOutcome {
  int status;
  std::string message;  // empty on success
};

// Everything the plug-in's code touches, down to the exception it throws, is finished with
// before the library is unloaded: its vtables and destructors live in it.
TOutcome RunPlugin(const std::string& pluginPath, const NORXNXA20::PCIMNamespace& cimNamespace,
                   const std::string& outputName) {
  TPluginLibrary library(pluginPath);
  TCreateINamespaceConsumer factory = library.FindFactory(pluginName);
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
    consumer->Consume(cimNamespace, context);
  } catch (const NORXNXA20::TNXAException& failure) {
    return {NExit::ReportFailed,
            std::string(failure.what()) + " (status " + std::to_string(failure.GetStatusCode().GetCode()) + ")"};
  } catch (const std::exception& failure) {
    return {NExit::ReportFailed, failure.what()};
  } catch (...) {
    return {NExit::ReportFailed, "the report failed with an unknown exception"};
  }
  return {NExit::Success, std::string()};
}

}  // namespace

int RunCimreport(const std::vector<std::string>& arguments, const std::string& version,
                 std::ostream& out, std::ostream& err) {
  TOptions options;
  NORXNXA20::PCIMNamespace cimNamespace;
  try {
    options = ParseCommandLine(arguments);
    if (options.action == TOptions::TAction::Help) {
      out << UsageText();
      return NExit::Success;
    }
    if (options.action == TOptions::TAction::Version) {
      out << "cimreport " << version << "\n";
      return NExit::Success;
    }
    cimNamespace = ObtainNamespace(options);
  } catch (const TUsageError& error) {
    err << "cimreport: " << error.what() << " (see cimreport --help)\n";
    return NExit::BadInput;
  } catch (const TNamespaceFileError& error) {
    err << "cimreport: " << error.what() << "\n";
    return NExit::BadInput;
  } catch (const TCollectionError& error) {
    err << "cimreport: " << error.what() << "\n";
    return NExit::ReportFailed;
  }

  if (!options.saveNamespaceFile.empty()) {
    try {
      SaveNamespaceFile(*cimNamespace, options.saveNamespaceFile);
    } catch (const std::exception& error) {
      err << "cimreport: " << error.what() << "\n";
      return NExit::ReportFailed;
    }
  }
  if (!options.WritesReport()) return NExit::Success;

  TOutcome outcome;
  try {
    std::string pluginPath = options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath;
    outcome = RunPlugin(pluginPath, cimNamespace, options.ReportName());
  } catch (const TPluginError& error) {
    outcome = {NExit::ReportFailed, error.what()};
  }
  if (outcome.status != NExit::Success) err << "cimreport: " << outcome.message << "\n";
  return outcome.status;
}

}  // namespace NCimreport
