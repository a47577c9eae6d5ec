#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the memory and start-up time each slider costs, under Xvfb.
#
#   tools/investigations/slider-cost.sh [options]
#
#   -N COUNTS   slider counts to measure (default "0 1 10 50 100 200")
#   -n RUNS     runs per count; the median is kept (default 3)
#   -s          also measure with GLUT_USE_CURRENT_CONTEXT, one GL context
#               shared by all windows, for comparison
#   -l LIBDIR   where libwexo.so is (default build/slider)
#   -o DIR      where the client and each run's files go (default: a new
#               /tmp/slider-cost.*)
#
# Builds tools/investigations/slider_cost.c with cc against the library
# already built (the tree is not rebuilt). Each run gets a private Xvfb,
# started with -displayfd, and stopped by its PID afterwards. The client makes
# one 1280x1000 window holding N sliders of 236x20 and runs the event loop
# until every window has swapped its first frame. Printed: per count, the
# medians of the client's VmRSS and VmHWM, the creation time, the time from
# the first creation to every first frame, and the server's RSS growth; then
# the per-slider cost as a least-squares slope over all counts and as the
# slope from the smallest to the largest count. Exit status: 0 when every run
# gave a result, 1 otherwise, 2 on bad usage.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
counts="0 1 10 50 100 200"
runs=3
shared=0
libdir=$root/build/slider
out=

usage() { awk 'NR > 2 && !/^#/ { exit } NR > 2 { sub(/^# ?/, ""); print }' "${BASH_SOURCE[0]}" >&2; exit 2; }
while getopts "N:n:sl:o:h" opt; do
  case $opt in
    N) counts=$OPTARG ;;
    n) runs=$OPTARG ;;
    s) shared=1 ;;
    l) libdir=$OPTARG ;;
    o) out=$OPTARG ;;
    *) usage ;;
  esac
done
for v in $counts "$runs"; do
  [[ $v =~ ^[0-9]+$ ]] || { echo "not a number: $v" >&2; usage; }
done
[ -e "$libdir/libwexo.so" ] || { echo "no libwexo.so in $libdir (give -l)" >&2; exit 2; }
for tool in Xvfb cc; do
  command -v "$tool" >/dev/null || { echo "$tool not found" >&2; exit 2; }
done
[ -n "$out" ] || out=$(mktemp -d /tmp/slider-cost.XXXXXX)
mkdir -p "$out"

client=$out/slider_cost
cc -O2 -Wall -Wextra -o "$client" "$root/tools/investigations/slider_cost.c" \
  -I "$root/slider" -L "$libdir" -lwexo -lglut -lGLU -lGL -Wl,-rpath,"$libdir" || exit 1

# Stops one process we started: TERM, then KILL after a grace period.
stop_pid() {
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.02
  done
  kill -KILL "$pid" 2>/dev/null
}

xvfb_pid=
trap '[ -n "$xvfb_pid" ] && stop_pid "$xvfb_pid"; exit 130' INT TERM

# Starts Xvfb with -displayfd on a FIFO and waits for the number it writes
# when ready. Sets xvfb_pid and xvfb_num.
start_xvfb() {
  local dir=$1
  rm -f "$dir/displayfd"
  mkfifo "$dir/displayfd" || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$dir/displayfd" </dev/null >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_num=
  read -r -t 15 xvfb_num <"$dir/displayfd"
  rm -f "$dir/displayfd"
  [[ $xvfb_num =~ ^[0-9]+$ ]]
}

# One run of the client with N sliders in mode $2; appends its line to $3.
one_run() {
  local n=$1 mode=$2 results=$3 dir=$4 extra=()
  mkdir -p "$dir"
  [ "$mode" = shared ] && extra=(shared)
  if ! start_xvfb "$dir"; then
    echo "Xvfb not ready for $dir" >&2
    [ -n "$xvfb_pid" ] && stop_pid "$xvfb_pid"
    xvfb_pid=
    return 1
  fi
  DISPLAY=:$xvfb_num "$client" "$n" "$xvfb_pid" "${extra[@]}" </dev/null >"$dir/stdout" 2>"$dir/stderr"
  local status=$?
  stop_pid "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  if ((status != 0)) || [ ! -s "$dir/stdout" ]; then
    echo "run $dir failed ($status):" >&2
    sed 's/^/   stderr| /' "$dir/stderr" >&2
    return 1
  fi
  echo "$mode $(cat "$dir/stdout")" >>"$results"
}

results=$out/results.txt
: >"$results"
modes=own
((shared)) && modes="own shared"
failed=0
echo "slider-cost: counts $counts, $runs runs each, modes $modes, nproc $(nproc)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg), files in $out" >&2
for mode in $modes; do
  for n in $counts; do
    for ((r = 1; r <= runs; r++)); do
      one_run "$n" "$mode" "$results" "$out/$mode-n$n-r$r" || failed=1
    done
  done
done

# Medians per mode and count, then the slopes over those medians.
awk '
  function median(list,    a, k, i, j, t) {
    k = split(list, a, " ")
    for (i = 2; i <= k; i++)
      for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  {
    key = $1 SUBSEP $2
    if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
    rss[key] = rss[key] " " $3; hwm[key] = hwm[key] " " $4
    cre[key] = cre[key] " " $6; frm[key] = frm[key] " " $7; srv[key] = srv[key] " " ($9 - $8)
    thr[key] = thr[key] " " $10
  }
  END {
    printf "%-6s %5s %10s %10s %10s %11s %10s %8s\n", "mode", "N", "rss_kB", "hwm_kB", "create_ms", "frames_ms", "xvfb_+kB", "threads"
    for (i = 1; i <= keys; i++) {
      key = order[i]; split(key, p, SUBSEP); m = p[1]; n = p[2] + 0
      R = median(rss[key]); H = median(hwm[key]); C = median(cre[key]); F = median(frm[key]); S = median(srv[key])
      printf "%-6s %5d %10d %10d %10.1f %11.1f %10d %8d\n", m, n, R, H, C, F, S, median(thr[key])
      c[m]++; sx[m] += n; sxx[m] += n * n
      sr[m] += n * R; r1[m] += R; sf[m] += n * F; f1[m] += F; ss[m] += n * S; s1[m] += S
      if (!(m in lo) || n < lo[m]) { lo[m] = n; loR[m] = R; loF[m] = F; loS[m] = S }
      if (!(m in hi) || n > hi[m]) { hi[m] = n; hiR[m] = R; hiF[m] = F; hiS[m] = S }
    }
    for (m in c) {
      d = c[m] * sxx[m] - sx[m] * sx[m]
      if (d == 0 || hi[m] == lo[m]) continue
      printf "%s: per slider, least squares: %.0f kB RSS, %.2f ms to first frames, %.1f kB Xvfb\n", m,
        (c[m] * sr[m] - sx[m] * r1[m]) / d, (c[m] * sf[m] - sx[m] * f1[m]) / d, (c[m] * ss[m] - sx[m] * s1[m]) / d
      printf "%s: per slider, N=%d to N=%d: %.0f kB RSS, %.2f ms to first frames, %.1f kB Xvfb\n", m, lo[m], hi[m],
        (hiR[m] - loR[m]) / (hi[m] - lo[m]), (hiF[m] - loF[m]) / (hi[m] - lo[m]), (hiS[m] - loS[m]) / (hi[m] - lo[m])
    }
  }' "$results"
exit "$failed"
