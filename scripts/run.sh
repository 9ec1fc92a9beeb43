#!/usr/bin/env bash
# Sets up, builds (in build-run/) and runs cimreport in the caller's directory, then prints the
# path of the report it wrote:
#   scripts/run.sh [cimreport arguments]   (for example: --namespace examples/server.json)
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."

# Build output goes to standard error, so that "scripts/run.sh -o -" gives only the report.
scripts/deps.sh run >&2
# A folder of its own, so that this build never switches the tests off in scripts/test.sh's build/.
cmake -S . -B build-run -DCIMREPORT_TESTS=OFF -DCIMREPORT_BENCHMARKS=OFF >/dev/null
cmake --build build-run -j"${JOBS:-$(nproc)}" >&2
program="$PWD/build-run/bin/cimreport"

# The report the arguments ask for, if any, named as cimreport names it in the caller's directory.
. scripts/report_name.sh
cd "$caller"
report="$(report_name "$@")"

"$program" "$@"
# The last line, for scripts: the report's path (cimreport's own line is on standard error).
if [ -n "$report" ]; then
  case "$report" in
    /*) echo "report: $report.txt" ;;
    *) echo "report: $caller/$report.txt" ;;
  esac
fi
