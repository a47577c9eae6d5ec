#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Screenshot tarsel without a display: a private Xvfb, the first drawn frame
# saved as PNG, the program's stdout printed.
#   scripts/snap-headless.sh TARSEL-BINARY OUT.png
# TARSEL_SNAP may name the tarsel-snap tool; otherwise it is looked up in the
# build tree holding the binary, then in build/, and built if missing.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 TARSEL-BINARY OUT.png" >&2
  exit 2
fi
bin=$1
out=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if ! command -v Xvfb >/dev/null; then
  echo "$0: Xvfb not found (Debian package xvfb)" >&2
  exit 1
fi
if [ ! -x "$bin" ]; then
  echo "$0: $bin is not an executable" >&2
  exit 1
fi

# The build tree is the nearest directory above the binary with a CMakeCache.
build_of() {
  local d
  d=$(dirname "$(realpath "$1")")
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return 0; }
    d=$(dirname "$d")
  done
  return 1
}

snap=${TARSEL_SNAP:-}
if [ -z "$snap" ]; then
  build=$(build_of "$bin" || echo "$root/build")
  snap=$build/tests/e2e/tarsel-snap
  if [ ! -x "$snap" ]; then
    echo "$0: building tarsel-snap in $build" >&2
    cmake --build "$build" --target tarsel-snap >&2
  fi
fi

exec "$snap" "$bin" "$out"
