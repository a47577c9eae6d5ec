#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole tree, tests included, as a Release build into build-release/
# with warnings as errors, then runs the unit suite there. The optimiser sees
# code that RelWithDebInfo's does not, and warns about some of it.
#   scripts/build-release.sh [CTEST-ARGS...]
# TARSEL_RELEASE_BUILD names another build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARSEL_RELEASE_BUILD:-build-release}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWEXO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -L unit --output-on-failure -j "$(nproc)" --no-tests=error "$@"
