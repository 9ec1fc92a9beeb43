#!/usr/bin/env bash
# Runs the lines of the README's "Install, package, manual" section in the order written, in a
# copy of the checkout owned by an ordinary user (nobody): each line as that user, a line that
# starts with "sudo" as root. Fails when a line fails, or when a root line leaves a file in the
# build tree that the user cannot replace. Needs root: ./scripts/install_section_check.sh
# The root install goes under a staging folder (DESTDIR), so that this machine's /usr/local is
# left as it was; "man" reads the pages from there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "install section check: run as root, which acts as the user too" >&2
  exit 1
fi
scripts/deps.sh test >/dev/null

# The indented lines of the section, their comments left out.
mapfile -t lines < <(awk '/^## /{inside = ($0 == "## Install, package, manual")} inside && /^    [^ ]/' README.md |
                     sed -e 's/^    //' -e 's/  *#.*$//')
((${#lines[@]} >= 4)) || { echo "install section check: the section has no commands" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/checkout" "$work/home" "$work/staging"
tar --exclude='./build*' --exclude=./.git -c . | tar -x -C "$work/checkout"
chown -R nobody "$work/checkout" "$work/home"

for line in "${lines[@]}"; do
  echo "install section check: $line"
  if [[ "$line" == "sudo "* ]]; then
    (cd "$work/checkout" && DESTDIR="$work/staging" bash -euo pipefail -c "${line#sudo }") >"$work/line.log" 2>&1 ||
      { cat "$work/line.log" >&2; echo "install section check: failed as root: $line" >&2; exit 1; }
    left="$(find "$work/checkout" -user root)"
    if [ -n "$left" ]; then
      echo "install section check: $line leaves files of root's in the build tree:" >&2
      echo "$left" >&2
      exit 1
    fi
  else
    (cd "$work/checkout" && runuser -u nobody -- env HOME="$work/home" PATH="$PATH" \
       MANPATH="$work/staging/usr/local/share/man:" bash -euo pipefail -c "$line") >"$work/line.log" 2>&1 ||
      { cat "$work/line.log" >&2; echo "install section check: failed as the user: $line" >&2; exit 1; }
  fi
done
# What the lines made: the user's installation runs, the page was read, the package is there.
runuser -u nobody -- env HOME="$work/home" bash -c 'cd ~ && ~/.local/bin/cimreport -q && test -s inventory.txt'
test -x "$work/staging/usr/local/bin/cimreport"
ls "$work/checkout"/build/cimreport_*.deb >/dev/null
echo "install section check: ${#lines[@]} lines passed"
