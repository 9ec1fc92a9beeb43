#!/usr/bin/env bash
# Sets up, builds, and writes the report of the example namespace (and of this machine, once the
# collector is in): ./scripts/run.sh [cimreport arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -DCIMREPORT_TESTS=OFF -DCIMREPORT_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)"

if [ $# -eq 0 ]; then
  set -- --namespace examples/server.json --output server
fi
build/bin/cimreport "$@"
echo "report written: $(ls -1t ./*.txt | head -n 1)"
