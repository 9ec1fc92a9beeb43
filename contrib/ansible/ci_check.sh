#!/usr/bin/env bash
# CI: runs the fleet playbook with ansible-playbook twice against three hosts on the local
# connection, each collecting one of the fixture trees with --root, a fourth whose collection
# fails and a fifth that cannot be reached (ssh to a closed port). The namespaces of each run
# must be those the tests expect of the three machines (tests/golden/fleet_fixture_trees.txt),
# the fleet report must list the two others as not collected with the reason, the second run's
# comparison with the first must say nothing but that, and a changed package must be unpacked
# anew in the extract mode.
# contrib/ansible/ci_check.sh [build folder, default build-package]
set -euo pipefail
cd "$(dirname "$0")/../.."
checkout="$PWD"
build="${1:-build-package}"

missing=""
command -v ansible-playbook >/dev/null || missing="ansible-core"
command -v ssh >/dev/null || missing="$missing openssh-client"
if [ -n "$missing" ]; then
  echo "installing:$missing"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The Debian package the hosts install, and the program the control node renders with.
cmake -S . -B "$build" -DCIMREPORT_TESTS=OFF -DCIMREPORT_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-8}" >/dev/null
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/*.deb)"

# Three hosts, each a fixture tree: a server, a virtual machine and the fixture machine; one whose
# collection fails, and one that does not answer.
echo "[fleet]" >"$work/hosts.ini"
for tree in server arm64 sysroot; do
  echo "$tree ansible_connection=local cimreport_root=$checkout/tests/fixtures/$tree cimreport_workdir=$work/hosts/$tree" \
    >>"$work/hosts.ini"
done
echo "broken ansible_connection=local cimreport_root=$work/no-such-tree cimreport_workdir=$work/hosts/broken" \
  >>"$work/hosts.ini"
echo "silent ansible_host=127.0.0.1 ansible_port=1 ansible_ssh_common_args='-o ConnectTimeout=5 -o BatchMode=yes'" \
  >>"$work/hosts.ini"
# The inventory's group variable, not -e, chooses the extract mode: it must win over the
# playbook's defaults (were it ignored, the package would be installed, and nothing unpacked).
printf '[fleet:vars]\ncimreport_install=extract\n' >>"$work/hosts.ini"

# A namespace left in the fetch folder outside the runs' folders is no machine of a run.
mkdir -p "$work/namespaces"
"$build/bin/cimreport" --root tests/fixtures/laptop --save-namespace "$work/namespaces/gone.json"

run_playbook() {  # run_playbook LOG DEB
  local status=0
  ANSIBLE_NOCOLOR=1 ANSIBLE_LOCALHOST_WARNING=false ANSIBLE_HOST_KEY_CHECKING=false ansible-playbook \
    -i "$work/hosts.ini" contrib/ansible/fleet.yml \
    -e "cimreport_deb=$2" \
    -e "cimreport_fetch_dir=$work/namespaces cimreport_report=$work/fleet cimreport_changes=$work/changes" >"$1" 2>&1 ||
    status=$?
  # The run fails, naming the two hosts it could not collect, once the reports are written.
  if [ "$status" -ne 2 ] || ! grep -q 'not collected (listed in .*broken: cimreport: .*silent: unreachable: ' "$1"; then
    cat "$1"
    echo "ansible: expected exit 2 naming 'broken' and 'silent' as not collected, got exit $status"
    exit 1
  fi
}

fail() {
  echo "ansible: $*"
  exit 1
}

run_playbook "$work/first.log" "$deb"
[ -x "$work/hosts/server/root/usr/bin/cimreport" ] || fail "the inventory's cimreport_install=extract was not followed"

# The three hosts' namespaces of the run are the three machines the tests expect.
latest="$work/namespaces/latest"
"$build/bin/cimreport" -n "$latest/server.json" -n "$latest/arm64.json" -n "$latest/sysroot.json" -o "$work/three"
expected="$checkout/tests/golden/fleet_fixture_trees.txt"
if ! diff -u "$expected" "$work/three.txt" >"$work/report.diff"; then
  head -n 80 "$work/report.diff"
  cp "$work/three.txt" "$build/fleet_fixture_trees.txt"
  fail "the fleet of the fetched namespaces differs from $expected; it is kept as $build/fleet_fixture_trees.txt"
fi
# The fleet report of the run has the two others, not collected, each with why.
grep -q '^| broken  *|.*|not collected: ' "$work/fleet.txt" || fail "no row 'broken' not collected in the fleet report"
grep -q '^| silent  *|.*|not collected: ' "$work/fleet.txt" || fail "no row 'silent' not collected in the fleet report"
grep -qE '^\| Not collected +\|2 ' "$work/fleet.txt" || fail "the fleet's counts do not say 2 not collected"
if grep -q 'travel' "$work/fleet.txt"; then fail "a namespace outside the run's folder is in the report"; fi
first="$(readlink "$latest")"

# A second run with a changed package: unpacked anew, kept in a folder of its own, and compared
# with the first, in which nothing changed but the two hosts were again not collected.
mkdir -p "$work/repack"
dpkg-deb -R "$deb" "$work/repack/tree"
echo "changed" >"$work/repack/tree/usr/share/doc/cimreport/ci-marker"
dpkg-deb -b "$work/repack/tree" "$work/repack/cimreport.deb" >/dev/null
sleep 1  # the runs' folders are named to the second
run_playbook "$work/second.log" "$work/repack/cimreport.deb"
[ -f "$work/hosts/server/root/usr/share/doc/cimreport/ci-marker" ] || fail "the changed package was not unpacked again"
[ "$(readlink "$latest")" != "$first" ] && [ -d "$work/namespaces/$first" ] || fail "the second run did not keep a folder of its own"
[ -f "$work/changes.txt" ] || fail "no comparison with the run before"
if grep -qE '\|(added|removed|changed|section added|section removed|machine added|machine removed) ' "$work/changes.txt" ||
  [ "$(grep -c '|machine not collected ' "$work/changes.txt")" -ne 2 ]; then
  cat "$work/changes.txt"
  fail "the comparison of two runs of the same machines says more than the two hosts not collected"
fi
echo "ansible: 3 hosts collected in each of two runs, 2 not collected and listed with the reason, the runs kept apart and compared, the changed package unpacked again"
