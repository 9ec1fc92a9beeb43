// Fuzz target: any two namespace files, split at the first NUL byte, are compared both ways and
// written as change records, or refused with the loader's own error; a namespace compared with
// itself, volatile values and all, has no changes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "namespace_model/change_namespace.h"
#include "namespace_model/namespace_diff.h"
#include "namespace_model/namespace_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "namespace diff fault: %s: %s\n", what, detail);
  std::abort();
}

NCimreport::TInventorySide Side(const std::string& text, const std::string& name) {
  NCimreport::TInventorySide side;
  side.sources.push_back({name, NCimreport::ParseNamespaceText(text, name)});
  side.merged = NCimreport::MergeNamespaces(side.sources);
  return side;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string::size_type split = input.find('\0');
  if (split == std::string::npos) return 0;
  NCimreport::TInventorySide before;
  NCimreport::TInventorySide after;
  try {
    before = Side(input.substr(0, split), "a.json");
    after = Side(input.substr(split + 1), "b.json");
  } catch (const NCimreport::TNamespaceFileError&) {
    return 0;  // refused with the loader's own error
  }
  try {
    for (const bool compareVolatile : {false, true}) {
      const NCimreport::TInventoryDiff forward = NCimreport::CompareInventories(before, after, compareVolatile);
      NCimreport::MakeChangeNamespace(forward, "a.json", "b.json", compareVolatile);
      const NCimreport::TInventoryDiff backward = NCimreport::CompareInventories(after, before, compareVolatile);
      // What is listed is the same both ways; whether it counts is not (a problem cleared is
      // one that came, the other way round).
      if (forward.changes.empty() != backward.changes.empty()) Fail("symmetry", "one way differs, the other not");
    }
    if (NCimreport::CompareInventories(before, before, true).HasChanges()) Fail("identity", "a.json differs from itself");
  } catch (const std::exception& failure) {
    Fail("the comparison threw", failure.what());
  }
  return 0;
}
