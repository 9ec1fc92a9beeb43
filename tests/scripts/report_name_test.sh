#!/usr/bin/env bash
# The report that scripts/run.sh names is the one cimreport writes, for command lines written in
# every way getopt_long reads them: each line is run in a folder of its own, and the .txt file
# that appears there must be the one report_name prints (none when it prints nothing).
#   report_name_test.sh CIMREPORT SOURCE_DIR
set -euo pipefail
program="$1"
source_dir="$2"
. "$source_dir/scripts/report_name.sh"

cases=(
  "-n ex.json"
  "-n ./ex.json -q"
  "--namespace=ex.json -n ex2.json"
  "-n fleet-folder"
  "-n fleet-folder/"
  "-n .hidden"
  "-n host"
  "-n a.b.json"
  "-n ex.json -o mine"
  "-nex.json -omine"
  "--namespace=ex.json --output=mine"
  "--names ex.json --out mine"
  "-an ex.json -o mine"
  "-ao - -n ex.json"
  "-n ex.json -o -"
  "-n ex.json --save-namespace saved.json"
  "-n ex.json --save-namespace saved.json -o mine"
  "--diff ex.json ex.json"
  "--diff=ex.json ex.json --exit-code"
  "--diff ex.json -o mine ex.json"
  "--diff ex.json ex.json -o mine"
  "--help"
  "-V"
)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
for line in "${cases[@]}"; do
  read -r -a arguments <<<"$line"
  folder="$(mktemp -d "$work/case.XXXXXX")"
  cp "$source_dir/examples/server.json" "$folder/ex.json"
  for copy in ex2.json .hidden host a.b.json fleet-folder/one.json; do
    mkdir -p "$(dirname "$folder/$copy")"
    cp "$folder/ex.json" "$folder/$copy"
  done
  expected="$(cd "$folder" && report_name "${arguments[@]}")"
  status=0
  (cd "$folder" && "$program" "${arguments[@]}" >/dev/null 2>&1) || status=$?
  written="$(cd "$folder" && find . -maxdepth 1 -name '*.txt' -printf '%P\n' | sed 's/\.txt$//')"
  if [ "$status" -gt 1 ] || [ "$written" != "$expected" ]; then
    echo "cimreport $line: exit $status, wrote '${written}', report_name says '${expected}'" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
