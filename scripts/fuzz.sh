#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer target (tests/fuzz/fuzz_events.cpp) into build-fuzz/,
# replays every committed seed and regression input, then fuzzes for a
# bounded time from a scratch copy of the seeds, so the committed corpus is
# never written to.
#   scripts/fuzz.sh [SECONDS]     default 60, or TARSEL_FUZZ_SECONDS
# TARSEL_FUZZ_JOBS: processes to fuzz with (default: cores, at most 8).
# A crash leaves its input in build-fuzz/fuzz-artifacts/; once fixed, commit
# it to tests/fuzz/regressions/ under a name that says what it broke.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${TARSEL_FUZZ_SECONDS:-60}}
build=${TARSEL_FUZZ_BUILD:-build-fuzz}
jobs=${TARSEL_FUZZ_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "$0: $tool not found (Debian packages clang, libclang-rt-14-dev)" >&2; exit 1; }
done

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARSEL_FUZZ=ON -DTARSEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_events
build=$(cd "$build" && pwd)
fuzzer=$build/tests/fuzz/fuzz_events

shopt -s nullglob
replay=(tests/fuzz/corpus/* tests/fuzz/regressions/*)
if [ ${#replay[@]} -eq 0 ]; then
  echo "$0: no seeds in tests/fuzz/corpus" >&2
  exit 1
fi
echo "== replaying ${#replay[@]} committed inputs"
"$fuzzer" "${replay[@]}" 2>"$build/replay.log" || { cat "$build/replay.log" >&2; exit 1; }

# A scratch copy of the seeds takes what the run adds.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp tests/fuzz/corpus/* "$scratch/"
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
echo "== fuzzing for ${seconds} s with $jobs processes"
status=0
(cd "$build" && "$fuzzer" -max_total_time="$seconds" -fork="$jobs" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 "$scratch") \
  2>"$build/fuzz.log" || status=$?
tail -n 5 "$build/fuzz.log"
if [ "$status" -ne 0 ]; then
  grep -E "check failed|runtime error|ERROR: " "$build/fuzz.log" >&2 || true
  echo "$0: the fuzzer stopped with status $status; log $build/fuzz.log, inputs in $artifacts:" >&2
  ls -l "$artifacts" >&2
  exit 1
fi
