#!/usr/bin/env bash
# Sets up, builds and runs every test: ./scripts/test.sh
#   WERROR=1    treat warnings as errors
#   SANITIZE=1  build and run under AddressSanitizer and UndefinedBehaviorSanitizer
#   JOBS=N      build and test with N jobs (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

# The tests and benchmarks are always on here: scripts/run.sh builds elsewhere (build-run/).
build=build
options=(-DCIMREPORT_WERROR="${WERROR:-OFF}" -DCIMREPORT_TESTS=ON -DCIMREPORT_BENCHMARKS=ON)
if [ "${SANITIZE:-0}" = 1 ]; then
  build=build-sanitize
  options+=(-DCIMREPORT_SANITIZE=ON -DCIMREPORT_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug)
fi

cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
# Every test is named by what it checks: no dump of a parameter's bytes.
unreadable="$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | grep -vE '^[A-Za-z0-9_./-]{1,120}$' || true)"
if [ -n "$unreadable" ]; then
  echo "test names that are not readable:" >&2
  echo "$unreadable" >&2
  exit 1
fi
# A build that holds no test is a failure, never a pass.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"${JOBS:-$(nproc)}"
