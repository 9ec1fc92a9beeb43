#!/usr/bin/env bash
# Sets up, builds (in build-run/) and runs cimreport in the caller's directory, then prints the
# path of the report it wrote:
#   scripts/run.sh [cimreport arguments]   (for example: --namespace examples/server.json)
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."

# Build output goes to standard error, so that "scripts/run.sh -o -" gives only the report.
scripts/deps.sh >&2
# A folder of its own, so that this build never switches the tests off in scripts/test.sh's build/.
cmake -S . -B build-run -DCIMREPORT_TESTS=OFF -DCIMREPORT_BENCHMARKS=OFF >/dev/null
cmake --build build-run -j"${JOBS:-$(nproc)}" >&2
program="$PWD/build-run/bin/cimreport"

# The report the arguments ask for: NAME.txt for --output NAME; none for "-o -", --help,
# --version, or --save-namespace without --output.
report=inventory
output_given=0
saves=0
arguments=("$@")
for ((i = 0; i < ${#arguments[@]}; ++i)); do
  argument="${arguments[i]}"
  case "$argument" in
    --) break ;;
    -h | --help | -V | --version) report= ;;
    -o | --output) report="${arguments[i + 1]:-}"; output_given=1; i=$((i + 1)) ;;
    --output=*) report="${argument#--output=}"; output_given=1 ;;
    -o*) report="${argument#-o}"; output_given=1 ;;
    --save-namespace) saves=1; i=$((i + 1)) ;;
    --save-namespace=*) saves=1 ;;
    -n | -r | --namespace | --root | --plugin) i=$((i + 1)) ;;
  esac
done
if [ "$saves" = 1 ] && [ "$output_given" = 0 ]; then report=; fi

cd "$caller"
"$program" "$@"
if [ -n "$report" ] && [ "$report" != - ]; then
  case "$report" in
    /*) echo "report: $report.txt" ;;
    *) echo "report: $caller/$report.txt" ;;
  esac
fi
