#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds.
#   scripts/build.sh            everything into build/, as a user builds: warnings are shown
#   scripts/build.sh --werror   everything into build/, as the project's checks build:
#                               warnings fail
#   scripts/build.sh --demo     only the demo into build-demo/, with no tests, and with
#                               no DISPLAY also tarsel-snap for its headless screenshot
# TARSEL_BUILD_TYPE sets build/'s CMake build type (default RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
case ${1:-} in
  --werror) werror=ON ;;
  --demo)
    snap=ON
    targets=(tarsel tarsel-snap)
    if [ -n "${DISPLAY:-}" ]; then
      snap=OFF
      targets=(tarsel)
    fi
    cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
      -DTARSEL_SNAP=$snap >/dev/null
    exec cmake --build build-demo -j "$(nproc)" --target "${targets[@]}"
    ;;
  "") ;;
  *) echo "usage: $0 [--werror|--demo]" >&2; exit 2 ;;
esac
cmake -S . -B build -DCMAKE_BUILD_TYPE="${TARSEL_BUILD_TYPE:-RelWithDebInfo}" \
  -DWEXO_WERROR=$werror >/dev/null
cmake --build build -j "$(nproc)"
