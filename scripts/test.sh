#!/usr/bin/env bash
# Sets up, builds and runs every test: ./scripts/test.sh
#   WERROR=1    treat warnings as errors
#   SANITIZE=1  build and run under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

build=build
options=(-DCIMREPORT_WERROR="${WERROR:-OFF}")
if [ "${SANITIZE:-0}" = 1 ]; then
  build=build-sanitize
  options+=(-DCIMREPORT_SANITIZE=ON -DCIMREPORT_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug)
fi

cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
