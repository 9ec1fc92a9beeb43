#!/usr/bin/env bash
# Sets up, builds, and writes the inventory report of this machine to inventory.txt:
#   scripts/run.sh [cimreport arguments]   (for example: --namespace examples/server.json)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -DCIMREPORT_TESTS=OFF -DCIMREPORT_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)"

build/bin/cimreport "$@"
