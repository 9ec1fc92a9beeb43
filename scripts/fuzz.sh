#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, ASan and UBSan, and runs each for a while:
#   ./scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Targets: cell_split text_writer namespace_file collector namespace_merge namespace_diff json_export (all
# when none is named).
# New inputs collect in build-fuzz/corpus/<target>; a failing input is written to
# build-fuzz/artifacts/ and the script fails. Keep a failing input by copying it into
# tests/fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(cell_split text_writer namespace_file collector namespace_merge namespace_diff json_export); fi

scripts/deps.sh test
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCIMREPORT_FUZZ=ON -DCIMREPORT_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/artifacts"
# Each input writes a report file; memory-backed files keep that from dominating the run.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "fuzzing $target for ${seconds}s"
  # New inputs go to the work folder; the saved corpus is only read.
  status=0
  "$build/fuzz/fuzz_$target" "$work" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" >"$build/$target.log" 2>&1 || status=$?
  grep -E "^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::average_exec_per_sec|SUMMARY)" "$build/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$build/$target.log" >&2
    echo "fuzz_$target failed; see $build/$target.log and $build/artifacts/" >&2
    exit 1
  fi
done
