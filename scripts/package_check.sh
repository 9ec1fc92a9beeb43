#!/usr/bin/env bash
# Installs a build into a temporary prefix and packages it as a .deb, and runs each copy from
# another directory: no argument (this machine), --namespace, and -o - (standard output).
#   scripts/package_check.sh [build folder, default build]
# Fails when an installed or packaged cimreport cannot write its report.
set -euo pipefail
cd "$(dirname "$0")/.."
source="$PWD"
build="$source/${1:-build}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs the cimreport at $1 from a directory of its own, as a user would.
check_program() {
  local program="$1" name="$2" elsewhere="$work/run-$2"
  mkdir -p "$elsewhere"
  cp "$source/examples/server.json" "$elsewhere/my.json"
  (
    cd "$elsewhere"
    "$program" 2>"$elsewhere/machine.err" || { cat "$elsewhere/machine.err" >&2; exit 1; }
    test -s inventory.txt
    "$program" --namespace my.json --output server
    grep -q "srv-build-01" server.txt
    "$program" -n my.json -o - >stdout.txt
    cmp stdout.txt server.txt
    test "$(ls)" = "$(printf '%s\n' inventory.txt machine.err my.json server.txt stdout.txt)"
    "$program" --version
  ) || { echo "package check: the $name cimreport failed" >&2; exit 1; }
  echo "package check: the $name cimreport wrote its reports ($(wc -l <"$elsewhere/inventory.txt") lines of this machine)"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -f "$work/prefix/share/bash-completion/completions/cimreport"
if command -v man >/dev/null; then
  man -l "$work/prefix/share/man/man1/cimreport.1.gz" >"$work/manual.txt" 2>&1
  grep -q -- "--save-namespace" "$work/manual.txt"
fi
check_program "$work/prefix/bin/cimreport" installed

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb="$(ls "$work"/deb/cimreport_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package check: $(basename "$deb") depends on: $depends"
for needed in pci.ids usb.ids libstdc++6; do
  [[ "$depends" == *"$needed"* ]] || { echo "package check: Depends lacks $needed" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$work/unpacked"
check_program "$work/unpacked/usr/bin/cimreport" packaged
