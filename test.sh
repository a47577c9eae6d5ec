#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds with warnings as errors and runs the whole test
# suite: the unit, end-to-end, package and benchmark-smoke tests, then the
# Release build with its unit tests, the sanitizer build, the fuzzer, the
# valgrind session and the style checks.
#   ./test.sh            everything
#   ./test.sh -L unit    only ctest, with these arguments
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh --werror
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
[ $# -eq 0 ] || exit 0
scripts/build-release.sh
scripts/sanitize.sh
scripts/fuzz.sh 60
scripts/memcheck.sh
scripts/check-style.sh build
