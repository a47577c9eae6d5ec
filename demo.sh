#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the demo needs, builds only the demo (into build-demo/) and
# runs it. Without a display it runs on a private X server and saves a
# screenshot instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh demo
scripts/build.sh --demo
if [ -n "${DISPLAY:-}" ]; then
  exec build-demo/app/tarsel "$@"
fi
echo "No DISPLAY: running on a private X server."
scripts/snap-headless.sh build-demo/app/tarsel tarsel-screenshot.png
