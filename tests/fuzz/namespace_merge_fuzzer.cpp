// Fuzz target: any two namespace files, split at the first NUL byte, merge into one namespace or
// are refused with the loader's own error; a merged namespace keeps every instance, scopes each
// to its machine, and splits again into the machines' views.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_merge.h"
#include "inventory_report/fleet_machines.h"

namespace {

using NORXNXA20::PCIMNamespace;

[[noreturn]] void Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "namespace merge fault: %s: %s\n", what, detail);
  std::abort();
}

std::size_t InstanceCount(const PCIMNamespace& cimNamespace) {
  std::size_t count = 0;
  for (const std::string& className : cimNamespace->GetClassNames({})) {
    count += cimNamespace->GetInstances(className, {}).size();
  }
  return count;
}

void CheckMerged(const std::vector<NCimreport::TNamespaceSource>& sources, const PCIMNamespace& merged) {
  std::size_t expected = 0;
  for (const NCimreport::TNamespaceSource& source : sources) expected += InstanceCount(source.cimNamespace);
  if (InstanceCount(merged) != expected) Fail("instances", "the merged namespace lost or gained some");
  std::size_t inViews = 0;
  for (const NReportDriver::TFleetMachine& machine : NReportDriver::FindFleetMachines(merged)) {
    for (const std::string& className : machine.view->GetClassNames({})) {
      for (const auto& instance : machine.view->GetInstances(className, {})) {
        ++inViews;
        for (const auto& property : instance->GetProperties({})) property->GetValue({}).ToString();
      }
    }
  }
  if (inViews > expected) Fail("machines", "an instance stands in two machines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string::size_type split = input.find('\0');
  if (split == std::string::npos) return 0;
  std::vector<NCimreport::TNamespaceSource> sources;
  PCIMNamespace merged;
  try {
    sources.push_back({"a.json", NCimreport::ParseNamespaceText(input.substr(0, split), "a.json")});
    sources.push_back({"b.json", NCimreport::ParseNamespaceText(input.substr(split + 1), "b.json")});
    merged = NCimreport::MergeNamespaces(sources);
  } catch (const NCimreport::TNamespaceFileError&) {
    return 0;  // refused with the loader's own error
  } catch (const std::exception& failure) {
    Fail("the merge threw other than the loader's error", failure.what());
  }
  if (!merged) Fail("the merge returned", "no namespace and no error");
  CheckMerged(sources, merged);
  return 0;
}
