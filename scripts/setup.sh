#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing for what is asked:
#   scripts/setup.sh          building, running and testing everything (./test.sh)
#   scripts/setup.sh demo     building and running the demo only (./demo.sh); with
#                             no DISPLAY also the private X server and what the
#                             headless screenshot is built from
set -euo pipefail

demo=(
  build-essential cmake pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
)
headless=(xvfb libx11-dev libxtst-dev libpng-dev)
all=(
  "${demo[@]}" "${headless[@]}" dpkg-dev file
  libgtest-dev
  clang libclang-rt-14-dev llvm-14 clang-format clang-tidy valgrind
  debhelper lintian man-db
)

case ${1:-} in
  "") packages=("${all[@]}") ;;
  demo)
    packages=("${demo[@]}")
    [ -n "${DISPLAY:-}" ] || packages+=("${headless[@]}")
    ;;
  *) echo "usage: $0 [demo]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
