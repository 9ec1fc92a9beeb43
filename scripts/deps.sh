#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any of them is missing.
set -euo pipefail

packages=(
  cmake g++ make binutils pkgconf    # the build (pkgconf finds libutf8proc), and nm for the export check
  libboost-dev                       # boost::shared_ptr
  nlohmann-json3-dev                 # the namespace file format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  pci.ids usb.ids                    # the PCI and USB name lists
  clang libclang-rt-14-dev           # the fuzz targets (libFuzzer)
  valgrind                           # the memory check of a whole report run
  dpkg-dev file                      # the .deb: dpkg-shlibdeps for its Depends, file to find its programs
  libutf8proc-dev libsmartcols-dev   # character widths in terminal columns; the benchmark's yardstick layout
)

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
