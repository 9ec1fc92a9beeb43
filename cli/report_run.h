// One run of cimreport: command line, namespace, plug-in, report, exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace NCimreport {

namespace NExit {
constexpr int Success = 0;
constexpr int ReportFailed = 1;  // the plug-in could not be used or the report failed
constexpr int BadInput = 2;      // bad command line or namespace file; nothing was written
constexpr int Differs = 1;       // --diff --exit-code: the two inventories differ
}  // namespace NExit

// For a program that ends right after RunCimreport: the namespace of the run is left to the
// process's end instead of being freed one object at a time (seconds for a large fleet).
void LeaveNamespaceToExit();

// Runs the program on the arguments after its name and returns the exit status. Failures are
// one line on err, starting with "cimreport: ".
int RunCimreport(const std::vector<std::string>& arguments, const std::string& version,
                 std::ostream& out, std::ostream& err);

}  // namespace NCimreport
