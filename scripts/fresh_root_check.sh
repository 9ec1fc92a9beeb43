#!/usr/bin/env bash
# The first hour in a fresh Debian 12 root, made with debootstrap from the configured mirror, as a
# user with sudo: scripts/run.sh installs only the run's packages and writes the report; with
# "all", then scripts/test.sh installs the rest and passes, the README's install section runs in
# order, and the package is installed, run from / into a writable folder, and purged. Each step is
# timed. Needs root (debootstrap, chroot, mounts) and the network:
#   ./scripts/fresh_root_check.sh [run|all]     (JOBS=N: build with N jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
steps="${1:-run}"
[ "$(id -u)" = 0 ] || { echo "fresh root check: run as root" >&2; exit 1; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
mirror="$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p; s/^deb  *\(http[^ ]*\) .*/\1/p' /etc/apt/sources.list.d/*.sources \
          /etc/apt/sources.list 2>/dev/null | head -n 1 || true)"
mirror="${mirror:-http://deb.debian.org/debian}"

root="$(mktemp -d /var/tmp/fresh-root.XXXXXX)"
chmod 755 "$root"  # the root folder of the system inside, which its user walks through
# The root is removed only once nothing of this machine is mounted in it any more.
cleanup() {
  for mount in dev sys proc; do
    if mountpoint -q "$root/$mount"; then umount -R "$root/$mount" || umount -Rl "$root/$mount" || true; fi
  done
  if grep -q " $root/" /proc/mounts; then
    echo "fresh root check: $root is still mounted; left in place" >&2
  else
    rm -rf "$root"
  fi
}
trap cleanup EXIT

timed() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "fresh root check: $name took $((SECONDS - start)) s"
}
make_root() { debootstrap --variant=minbase --include=sudo bookworm "$root" "$mirror" >/dev/null; }
timed debootstrap make_root
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
mount -t proc proc "$root/proc"
for mount in sys dev; do
  mount --rbind "/$mount" "$root/$mount"
  mount --make-rslave "$root/$mount"
done
chroot "$root" useradd -m -s /bin/bash me
echo "me ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/me"
chmod 440 "$root/etc/sudoers.d/me"
mkdir "$root/home/me/cimreport"
tar --exclude='./build*' --exclude=./.git -c . | tar -x -C "$root/home/me/cimreport"
chroot "$root" chown -R me:me /home/me/cimreport

# JOBS, when set, reaches scripts/run.sh and scripts/test.sh through the login.
as_me() { chroot "$root" runuser -l me -c "${JOBS:+export JOBS=$JOBS; }$1"; }
installed() { chroot "$root" dpkg-query -W -f='${Status} ${Package}\n' | grep -c '^install ok installed'; }

before="$(installed)"
timed "scripts/run.sh" as_me 'cd ~/cimreport && scripts/run.sh >run.log && tail -n 1 run.log'
as_me 'test "$(tail -n 1 ~/cimreport/run.log)" = "report: /home/me/cimreport/inventory.txt" && test -s ~/cimreport/inventory.txt'
for package in libgtest-dev libbenchmark-dev clang valgrind; do
  if chroot "$root" dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "fresh root check: scripts/run.sh installed $package, which only the tests need" >&2
    exit 1
  fi
done
echo "fresh root check: scripts/run.sh installed $(($(installed) - before)) packages"
[ "$steps" = all ] || exit 0

before="$(installed)"
timed "scripts/test.sh" as_me 'cd ~/cimreport && scripts/test.sh >test.log 2>&1 || { tail -n 40 test.log; exit 1; }; grep -E "tests passed|Skipped" test.log'
echo "fresh root check: scripts/test.sh installed $(($(installed) - before)) packages more"
# The install section's lines as written, in order, the sudo line with sudo.
timed "the install section" as_me 'cd ~/cimreport &&
  awk '\''/^## /{inside = ($0 == "## Install, package, manual")} inside && /^    [^ ]/'\'' README.md |
    sed -e "s/^    //" -e "s/  *#.*\$//" >install-lines &&
  while read -r line; do
    echo "  $line"
    bash -euo pipefail -c "$line" >line.log 2>&1 </dev/null || { tail -n 20 line.log; exit 1; }
    if [ -n "$(find build -user root)" ]; then echo "  leaves files of root'\''s in build/"; exit 1; fi
  done <install-lines'
timed "the package" as_me 'set -e
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./cimreport/build/cimreport_*.deb >/dev/null 2>&1
  mkdir -p ~/from-root && cd / && /usr/bin/cimreport -o ~/from-root/machine && test -s ~/from-root/machine.txt
  sudo DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq cimreport >/dev/null 2>&1
  if dpkg-query -W cimreport >/dev/null 2>&1; then echo "  cimreport is still known to dpkg"; exit 1; fi
  for path in /usr/bin/cimreport /usr/lib/cimreport /usr/share/doc/cimreport; do
    if [ -e "$path" ]; then echo "  $path is left after the purge"; exit 1; fi
  done'
