#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds the whole tree as a Release build with warnings
# as errors and runs the whole test suite on it: the unit, end-to-end,
# package and benchmark-smoke tests, then the sanitizer build, the fuzzer,
# the valgrind session and the style checks. The Release build lets the
# optimiser warn about what -O2 does not see; the package test builds at
# Debian's -O2 and runs the unit tests there.
#   ./test.sh            everything
#   ./test.sh -L unit    only ctest, with these arguments
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
TARSEL_BUILD_TYPE=Release scripts/build.sh --werror
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
[ $# -eq 0 ] || exit 0
scripts/sanitize.sh
scripts/fuzz.sh 60
scripts/memcheck.sh
scripts/check-style.sh build
