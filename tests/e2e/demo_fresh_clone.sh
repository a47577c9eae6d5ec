#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ./demo.sh as a newcomer runs it, with no display, in a fresh clone of the
# committed tree: it must show the demo's first line and a screenshot, build
# the demo and what its headless run uses and nothing else, and install
# nothing when the packages are there (apt-get and sudo are stand-ins that
# fail, so the machine's packages are never touched).
#   demo_fresh_clone.sh SOURCE-TREE
set -uo pipefail
src=$1
if ! git -C "$src" rev-parse --verify -q HEAD >/dev/null; then
  echo "SKIP: $src is no git checkout"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q --no-hardlinks "$src" "$tmp/clone" &&
  git -C "$tmp/clone" checkout -q --detach "$(git -C "$src" rev-parse HEAD)" || exit 1

mkdir "$tmp/bin"
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$tmp/installs" >"$tmp/bin/$tool"
  chmod +x "$tmp/bin/$tool"
done

cd "$tmp/clone" || exit 1
out=$(env -u DISPLAY PATH="$tmp/bin:$PATH" ./demo.sh 2>&1)
status=$?
echo "$out"
fail() { echo "FAIL: $*"; exit 1; }

[ ! -e "$tmp/installs" ] || fail "it tried to install packages: $(cat "$tmp/installs")"
[ "$status" -eq 0 ] || fail "./demo.sh exited $status"
grep -qx 'We got a "reshape(600, 620)" event' <<<"$out" || fail "no first line from the demo"
[ -s tarsel-screenshot.png ] || fail "no tarsel-screenshot.png"

# Every program and library the build made, by its path in build-demo/.
made=$(cd build-demo && find . -path '*/CMakeFiles' -prune -o -type f \
  \( -perm -u+x -o -name '*.a' -o -name '*.so*' \) -print |
  sed -E 's|^\./||; s|\.so\.[0-9.]+$|.so.VERSION|' | sort)
echo "built:"
echo "$made"
want=$(printf '%s\n' app/tarsel slider/libwexo.so.VERSION \
  tests/e2e/libe2e_harness.a tests/e2e/tarsel-snap | sort)
[ "$made" = "$want" ] || fail "want exactly: $(echo $want)"
grep -rqs 'add_test' --include=CTestTestfile.cmake build-demo && fail "tests were configured"
exit 0
