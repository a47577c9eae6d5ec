#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/.
#   scripts/build.sh            as a user builds: warnings are shown
#   scripts/build.sh --werror   as the project's checks build: warnings fail
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
case ${1:-} in
  --werror) werror=ON ;;
  "") ;;
  *) echo "usage: $0 [--werror]" >&2; exit 2 ;;
esac
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEXO_WERROR=$werror >/dev/null
cmake --build build -j "$(nproc)"
