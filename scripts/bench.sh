#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks tarsel against a plain GLUT slider program, each on a private
# Xvfb, and prints a Markdown table (also written to bench/results.md).
#
#   scripts/bench.sh [--rounds N] [--short] [--callgrind | --no-callgrind] [--out FILE]
#
#   --rounds N      rounds of start-up, idle, clicks, drags and hover (default 5)
#   --short         one round, 2 s idle, fewer events, no callgrind unless asked
#   --callgrind     the callgrind CPU split (default, except with --short)
#   --no-callgrind  leave it out
#   --out FILE      where the table goes (default bench/results.md); the
#                   callgrind dump is kept beside it as FILE.callgrind
#
# Installs what is missing (the build's packages through scripts/setup.sh,
# then valgrind and mesa-utils), builds into build-bench/ and runs the
# benchmark. Exit status 1 only when the benchmark itself broke (a program
# died, report lines went missing); never because of a figure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

out=bench/results.md
callgrind=
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds)
      [ $# -ge 2 ] || { echo "--rounds needs a number" >&2; exit 2; }
      [[ $2 =~ ^[0-9]+$ ]] || { echo "not a number: $2" >&2; exit 2; }
      args+=(--rounds "$2"); shift ;;
    --short) args+=(--short) ;;
    --callgrind) callgrind=yes; args+=(--callgrind) ;;
    --no-callgrind) callgrind=no; args+=(--no-callgrind) ;;
    --out)
      [ $# -ge 2 ] || { echo "--out needs a file" >&2; exit 2; }
      out=$2; shift ;;
    -h | --help) sed -n '2,18p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$callgrind" ]; then
  callgrind=yes
  for a in "${args[@]}"; do [ "$a" = --short ] && callgrind=no; done
fi

scripts/setup.sh
extra=(mesa-utils)
[ "$callgrind" = yes ] && extra+=(valgrind)
missing=()
for p in "${extra[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # glxinfo only names the renderer in the table; valgrind is needed.
  if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >&2; then
    [ "$callgrind" = yes ] && ! command -v valgrind >/dev/null && {
      echo "valgrind is needed for the callgrind split (or give --no-callgrind)" >&2
      exit 1
    }
  fi
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSEL_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target tarsel-bench >/dev/null

mkdir -p "$(dirname "$out")"
exec build-bench/bench/tarsel-bench "${args[@]}" --out "$out"
