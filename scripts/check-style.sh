#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's own checks: clang-format finds nothing to change and
# clang-tidy nothing to report.
#   scripts/check-style.sh BUILD-DIR [format|tidy]
# BUILD-DIR must hold compile_commands.json (every build here exports it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:?usage: $0 BUILD-DIR [format|tidy]}")
what=${2:-all}
cd "$root"

sources() {
  local dirs=()
  for d in slider app examples tests bench; do [ -d "$d" ] && dirs+=("$d"); done
  find "${dirs[@]}" -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) \
    -not -path '*/corpus/*' -not -path '*/regressions/*' 2>/dev/null | sort
}

if [ "$what" = all ] || [ "$what" = format ]; then
  # shellcheck disable=SC2046
  clang-format --dry-run -Werror $(sources)
  echo "clang-format: no changes"
fi

if [ "$what" = all ] || [ "$what" = tidy ]; then
  [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
  # Only files that the build compiles have commands; headers are checked through them.
  files=$(sources | grep -E '\.(c|cpp)$' | while read -r f; do
    if grep -q "\"file\": \"$root/$f\"" "$build/compile_commands.json"; then echo "$root/$f"; fi
  done)
  # shellcheck disable=SC2086
  [ -n "$files" ] || { echo "no sources in $build/compile_commands.json" >&2; exit 1; }
  # Every finding is an error (.clang-tidy), so any makes the run fail.
  # shellcheck disable=SC2086
  if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" $files >"$build/clang-tidy.log" 2>&1; then
    grep -E '(warning|error):' "$build/clang-tidy.log" || tail -20 "$build/clang-tidy.log"
    echo "clang-tidy: findings above (full log: $build/clang-tidy.log)" >&2
    exit 1
  fi
  echo "clang-tidy: nothing to report"
fi
