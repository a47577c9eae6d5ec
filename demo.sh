#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up and runs the demo. Without a display it runs on a private
# X server and saves a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
if [ -n "${DISPLAY:-}" ]; then
  exec build/app/tarsel "$@"
fi
echo "No DISPLAY: running on a private X server."
scripts/snap-headless.sh build/app/tarsel tarsel-screenshot.png
