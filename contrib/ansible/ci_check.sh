#!/usr/bin/env bash
# CI: runs the fleet playbook with ansible-playbook against three hosts on the local connection,
# each collecting one of the fixture trees with --root, and compares the fleet report with
# tests/golden/fleet_fixture_trees.txt, the report the tests expect of the same three machines.
# A fourth host that fails, and a namespace an earlier run left in the fetch folder, stay out of it.
# contrib/ansible/ci_check.sh [build folder, default build-package]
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

# Three hosts, each a fixture tree: a server, a virtual machine and the fixture machine.
echo "[fleet]" >"$work/hosts.ini"
for tree in server arm64 sysroot; do
  echo "$tree ansible_connection=local cimreport_root=$checkout/tests/fixtures/$tree cimreport_workdir=$work/hosts/$tree" \
    >>"$work/hosts.ini"
done

# A namespace an earlier run fetched, of a host no longer in the inventory, is no machine of the report.
mkdir -p "$work/namespaces"
"$build/bin/cimreport" --root tests/fixtures/laptop --save-namespace "$work/namespaces/gone.json"

# A fourth host whose collection fails is left out of the report, and the playbook says so (exit 2).
echo "broken ansible_connection=local cimreport_root=$work/no-such-tree cimreport_workdir=$work/hosts/broken" \
  >>"$work/hosts.ini"

status=0
ANSIBLE_NOCOLOR=1 ANSIBLE_LOCALHOST_WARNING=false ansible-playbook \
  -i "$work/hosts.ini" contrib/ansible/fleet.yml \
  -e "cimreport_deb=$deb cimreport_install=extract" \
  -e "cimreport_fetch_dir=$work/namespaces cimreport_report=$work/fleet" \
  -e "cimreport_control_command=$work/hosts/server/root/usr/bin/cimreport" >"$work/ansible.log" 2>&1 || status=$?
if [ "$status" -ne 2 ] || ! grep -qE '^broken +: .*failed=1' "$work/ansible.log"; then
  cat "$work/ansible.log"
  echo "ansible: expected exit 2 with the host 'broken' failed, got exit $status"
  exit 1
fi

expected="$checkout/tests/golden/fleet_fixture_trees.txt"
if ! diff -u "$expected" "$work/fleet.txt" >"$work/report.diff"; then
  head -n 80 "$work/report.diff"
  cp "$work/fleet.txt" "$build/fleet_fixture_trees.txt"
  echo "ansible: the fleet report differs from $expected; it is kept as $build/fleet_fixture_trees.txt"
  exit 1
fi
echo "ansible: $(ls "$work/namespaces" | grep -vc '^gone.json$') hosts collected, one failed and left out, fleet report as expected ($(wc -l <"$work/fleet.txt") lines)"
