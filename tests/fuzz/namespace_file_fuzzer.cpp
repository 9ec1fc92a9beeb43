// Fuzz target: the namespace file loader on any bytes returns a namespace or throws its own
// error; a namespace it returns can be walked, written back, and read again; where the quick
// reading takes the bytes, the checked reading gives the same namespace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "namespace_model/namespace_file.h"
#include "namespace_model/namespace_file_readings.h"

namespace {

[[noreturn]] void Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "namespace file fault: %s: %s\n", what, detail);
  std::abort();
}

void CheckReadBack(const NORXNXA20::PCIMNamespace& cimNamespace) {
  for (const std::string& className : cimNamespace->GetClassNames({})) {
    for (const auto& instance : cimNamespace->GetInstances(className, {})) {
      for (const auto& property : instance->GetProperties({})) property->GetValue({}).ToString();
    }
  }
  try {
    const std::string written = NCimreport::FormatNamespaceText(*cimNamespace);
    if (!NCimreport::ParseNamespaceText(written, "written.json")) Fail("written back", "no namespace read");
  } catch (const std::exception& failure) {
    Fail("a namespace it read cannot be written back and read again", failure.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  NORXNXA20::PCIMNamespace cimNamespace;
  try {
    cimNamespace = NCimreport::ParseNamespaceText(text, "fuzz.json");
  } catch (const NCimreport::TNamespaceFileError&) {
    return 0;  // refused with the loader's own error
  } catch (const std::exception& failure) {
    Fail("the loader threw other than its error", failure.what());
  }
  if (!cimNamespace) Fail("the loader returned", "no namespace and no error");
  if (const auto quick = NCimreport::NNamespaceFile::ParsePlainNamespaceText(text, "fuzz.json")) {
    const auto checked = NCimreport::NNamespaceFile::ParseCheckedNamespaceText(text, "fuzz.json");
    if (NCimreport::FormatNamespaceText(*quick) != NCimreport::FormatNamespaceText(*checked)) {
      Fail("the quick and the checked reading", "give other namespaces");
    }
  }
  CheckReadBack(cimNamespace);
  return 0;
}
