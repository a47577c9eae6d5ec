#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program, then the mixer example, under valgrind's memcheck through
# a short scripted session each on a private Xvfb
# (tests/valgrind/memcheck_session.cpp): presses, a drag, hovers, a held
# repeat, the wheel and resizes (keys and the reset key too, for the mixer's
# sliders in one panel), then SIGTERM. Fails on any invalid access, use of an
# uninitialised value or leak that tests/valgrind/tarsel.supp does not name.
# TARSEL_MEMCHECK_BUILD names another build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARSEL_MEMCHECK_BUILD:-build-memcheck}

for tool in valgrind Xvfb; do
  command -v "$tool" >/dev/null || { echo "$0: $tool not found (Debian packages valgrind, xvfb)" >&2; exit 1; }
done

# Unoptimised, so that every read in the source is a read memcheck sees.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarsel wexo-mixer tarsel_memcheck_session

failed=0
for program in tarsel:app/tarsel mixer:examples/wexo-mixer; do
  log=$build/memcheck-${program%%:*}.log
  if ! "$build/tests/valgrind/tarsel_memcheck_session" "${program%%:*}" "$build/${program#*:}" \
      "$(command -v valgrind)" tests/valgrind/tarsel.supp "$log"; then
    echo "== $log" >&2
    head -n 400 "$log" >&2
    failed=1
  fi
done
exit "$failed"
