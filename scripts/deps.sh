#!/usr/bin/env bash
# Installs the Debian packages a job needs, when any of them is missing:
#   scripts/deps.sh run    what the build of cimreport and its run need (scripts/run.sh)
#   scripts/deps.sh test   those and what the tests, fuzzers, benchmarks and package checks need
set -euo pipefail

set_name="${1:-test}"
run_packages=(
  cmake g++ make pkgconf             # the build (pkgconf finds libutf8proc)
  libboost-dev                       # boost::shared_ptr
  nlohmann-json3-dev                 # the namespace file format
  libutf8proc-dev                    # character widths in terminal columns
  libjemalloc-dev                    # the program's allocator, linked in (cmake/program_allocator.cmake)
  pci.ids usb.ids                    # the PCI and USB name lists
)
test_packages=(
  binutils                           # nm for the export check, objdump for the package's libraries
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev           # the fuzz targets (libFuzzer)
  valgrind                           # the memory check of a whole report run
  dpkg-dev file                      # the .deb: dpkg-shlibdeps for its Depends, file to find its programs
  libsmartcols-dev                   # the table benchmark's yardstick layout
  bash-completion man-db             # the completion run through bash, the installed manual page read
)
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/deps.sh run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
