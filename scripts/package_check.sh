#!/usr/bin/env bash
# Installs a build into a temporary prefix and packages it as a .deb, and runs each copy from
# another directory: no argument (this machine), --namespace, -o - (standard output) and --format
# json (the export plug-in installed beside the text one).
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
    test "$(tail -n 1 machine.err)" = "cimreport: wrote $(pwd -P)/inventory.txt"
    "$program" --namespace my.json --quiet
    grep -q "srv-build-01" my.txt
    "$program" -n my.json -o - >stdout.txt
    cmp stdout.txt my.txt
    "$program" -n my.json --format json --quiet
    grep -q '"machine":"srv-build-01"' my.jsonl
    test "$(ls)" = "$(printf '%s\n' inventory.txt machine.err my.json my.jsonl my.txt stdout.txt)"
    "$program" --version
  ) || { echo "package check: the $name cimreport failed" >&2; exit 1; }
  echo "package check: the $name cimreport wrote its reports ($(wc -l <"$elsewhere/inventory.txt") lines of this machine)"
}

# man and bash-completion, missing from a minimal Debian, are what the installed files are read with.
scripts/deps.sh test >/dev/null

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The installed page names the documents of its own prefix.
man -l "$work/prefix/share/man/man1/cimreport.1.gz" >"$work/manual.txt" 2>&1
grep -q -- "--save-namespace" "$work/manual.txt"
zcat "$work/prefix/share/man/man1/cimreport.1.gz" >"$work/manual.1"
grep -qxF ".IR $work/prefix/share/doc/cimreport/fleet.md )." "$work/manual.1"
if grep -q "/usr/share/doc" "$work/manual.1"; then echo "package check: the page names /usr/share/doc" >&2; exit 1; fi
# bash-completion loads the installed completion from the prefix and completes a long option's value.
completed="$(cd "$work/prefix/share/doc/cimreport" && XDG_DATA_DIRS="$work/prefix/share" bash -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion cimreport || exit 1
  COMP_WORDS=(cimreport --namespace = ser) COMP_CWORD=3
  _cimreport cimreport ser =
  printf "%s\n" "${COMPREPLY[@]}"')"
[ "$completed" = server.json ] || { echo "package check: --namespace=ser completes to '$completed'" >&2; exit 1; }
check_program "$work/prefix/bin/cimreport" installed

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb="$(ls "$work"/deb/cimreport_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package check: $(basename "$deb") depends on: $depends"
# No Homepage until the project has one: a placeholder would send users nowhere.
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || { echo "package check: the package names a Homepage" >&2; exit 1; }
dpkg-deb -x "$deb" "$work/unpacked"
zcat "$work/unpacked/usr/share/man/man1/cimreport.1.gz" | grep -q "^.IR /usr/share/doc/cimreport/fleet.md"
# The name lists, and the package of every system library a packaged program or library needs.
needed=(pci.ids usb.ids)
for library in $(objdump -p "$work"/unpacked/usr/bin/cimreport "$work"/unpacked/usr/lib/cimreport/*.so |
                 awk '$1 == "NEEDED" {print $2}' | sort -u); do
  if [ -e "$work/unpacked/usr/lib/cimreport/$library" ]; then continue; fi
  # Each reader takes its whole input: one that stopped early would end the writer with SIGPIPE,
  # which pipefail turns into a failure of the check.
  path="$(ldconfig -p | awk -v name="$library" '$1 == name && /x86-64|64bit/ && !found {print $NF; found = 1}')"
  # With the merged /usr, dpkg may know the file under /usr/lib or under /lib.
  owner="$( (dpkg -S "$path" "/usr$path" 2>/dev/null || true) | sed -n '1s/:.*//p')"
  if [ -z "$owner" ]; then
    echo "package check: no package holds $library" >&2
    exit 1
  fi
  needed+=("$owner")
done
for package in "${needed[@]}"; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    { echo "package check: Depends lacks $package" >&2; exit 1; }
done
check_program "$work/unpacked/usr/bin/cimreport" packaged
