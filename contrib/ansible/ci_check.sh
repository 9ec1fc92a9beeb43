#!/usr/bin/env bash
# CI: runs the fleet playbook with ansible-playbook against three hosts on the local connection,
# each collecting its own variant of the fixture tree with --root, and compares the fleet report
# with tests/golden/fleet_ansible_report.txt. contrib/ansible/ci_check.sh [build folder, default build-package]
set -euo pipefail
cd "$(dirname "$0")/../.."
checkout="$PWD"
build="${1:-build-package}"

if ! command -v ansible-playbook >/dev/null; then
  echo "installing: ansible-core"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends ansible-core
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The Debian package the hosts install, and the program the control node renders with.
cmake -S . -B "$build" -DCIMREPORT_TESTS=OFF -DCIMREPORT_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-8}" >/dev/null
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/*.deb)"

# Three machines: the fixture tree under other host names, models and memory sizes.
variant() {
  local host="$1" model="$2" memory_kb="$3" tree="$work/trees/$1"
  mkdir -p "$work/trees"
  cp -a tests/fixtures/sysroot "$tree"
  echo "$host" >"$tree/proc/sys/kernel/hostname"
  echo "$model" >"$tree/sys/class/dmi/id/product_name"
  sed -i "s/^MemTotal:.*/MemTotal:       $memory_kb kB/" "$tree/proc/meminfo"
  echo "$host ansible_connection=local cimreport_root=$tree cimreport_workdir=$work/hosts/$host" >>"$work/hosts.ini"
}
echo "[fleet]" >"$work/hosts.ini"
variant web2 FX-1000 16314428
variant db1 FX-4000 67108864
variant web1 FX-1000 8157214

ANSIBLE_NOCOLOR=1 ANSIBLE_LOCALHOST_WARNING=false ansible-playbook \
  -i "$work/hosts.ini" contrib/ansible/fleet.yml \
  -e "cimreport_deb=$deb cimreport_install=extract" \
  -e "cimreport_fetch_dir=$work/namespaces cimreport_report=$work/fleet" \
  -e "cimreport_control_command=$work/hosts/web1/root/usr/bin/cimreport" >"$work/ansible.log" 2>&1 ||
  { cat "$work/ansible.log"; exit 1; }

expected="$checkout/tests/golden/fleet_ansible_report.txt"
if ! diff -u "$expected" "$work/fleet.txt" >"$work/report.diff"; then
  head -n 80 "$work/report.diff"
  cp "$work/fleet.txt" "$build/fleet_ansible_report.txt"
  echo "ansible: the fleet report differs from $expected; it is kept as $build/fleet_ansible_report.txt"
  exit 1
fi
echo "ansible: $(ls "$work/namespaces" | wc -l) hosts collected, fleet report as expected ($(wc -l <"$work/fleet.txt") lines)"
