#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the upstream tarball that the Debian source package (format 3.0
# (quilt)) is made from: the tree as it is, without debian/, version control
# or build directories and the benchmark's callgrind dumps, unpacking to
# tarsel-VERSION/.
#   scripts/upstream-tarball.sh [DIR]   writes DIR/tarsel_VERSION.orig.tar.gz
#                                       (default: the tree's parent) and prints its path
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/..}" && pwd)
version=$(sed -n 's/^project(tarsel VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "$0: no project version in $root/CMakeLists.txt" >&2; exit 1; }
tarball=$dir/tarsel_$version.orig.tar.gz
# Owners and order fixed, so that the same tree gives the same contents.
tar -C "$root" --exclude=./debian --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
  --exclude=./tarsel-screenshot.png --exclude='./tarsel_*.orig.tar.*' --exclude='./bench/*.callgrind' \
  --sort=name --owner=0 --group=0 --numeric-owner \
  --transform="s|^\\.|tarsel-$version|" -czf "$tarball" .
echo "$tarball"
