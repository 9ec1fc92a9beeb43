// cimreport: writes the text report of a CIM namespace through the "text" plug-in.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/git_version.h"
#include "cli/memory_reserve.h"
#include "cli/report_run.h"

#ifndef CIMREPORT_VERSION
#error "CIMREPORT_VERSION must give the program's version"
#endif

int main(int argc, char** argv) {
  if (!NCimreport::KeepMemoryReserve()) {
    std::fputs("cimreport: out of memory\n", stderr);
    return 1;
  }
  // The range starts at argv itself when argc is 0, so it is empty rather than reversed; with argc
  // 3 it holds argv[1] and argv[2].
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string describe = CIMREPORT_GIT_DESCRIBE;
  const std::string version = describe.empty() ? CIMREPORT_VERSION : CIMREPORT_VERSION " (git " + describe + ")";
  // Set before the run, because RunCimreport reads the flag once the run ends.
  NCimreport::LeaveNamespaceToExit();
  return NCimreport::RunCimreport(arguments, version, std::cout, std::cerr);
}
