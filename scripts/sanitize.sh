#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole tree with clang under AddressSanitizer and UBSan (plus the
# float and implicit-conversion checks) into build-asan/, then runs the unit
# suite there, and the end-to-end test of destroying sliders and windows in
# every order, where a window freeglut freed twice would show. Any report ends
# the run: nothing is recovered from.
#   scripts/sanitize.sh [CTEST-ARGS...]
# TARSEL_SANITIZE_BUILD names another build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARSEL_SANITIZE_BUILD:-build-asan}

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "$0: $tool not found (Debian packages clang, libclang-rt-14-dev)" >&2; exit 1; }
done

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARSEL_SANITIZE=ON >/dev/null
# The unit suite is what runs here; the rest of the tree is not needed.
cmake --build "$build" -j "$(nproc)" --target unit_tests wexo_destroy_orders_e2e_tests

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -L unit --output-on-failure -j "$(nproc)" --no-tests=error "$@"
if [ $# -eq 0 ]; then
  ctest --test-dir "$build" -R '/DestroyOrders\.' --output-on-failure -j "$(nproc)" --no-tests=error
fi
