#!/usr/bin/env bash
# Runs the whole report of the example namespace under valgrind's memcheck: no invalid access, no
# definite or indirect leak. ./scripts/memcheck.sh [build folder, default build]
# The build must be one without sanitizers; it is built here when its program is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
if ! command -v valgrind >/dev/null; then
  echo "memcheck: valgrind is not installed; skipped"
  exit 0
fi
if [ ! -x "$build/bin/cimreport" ]; then
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target cimreport text
fi

output="$(mktemp -d)"
trap 'rm -rf "$output"' EXIT
# The program holds its allocator (cmake/program_allocator.cmake): its malloc is the one watched.
valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect --soname-synonyms=somalloc=NONE \
  --show-leak-kinds=definite,indirect "$build/bin/cimreport" --namespace examples/server.json --output "$output/server"
test -s "$output/server.txt"
echo "memcheck: clean ($(wc -l <"$output/server.txt") report lines)"
