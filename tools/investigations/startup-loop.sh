#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts tarsel many times under Xvfb to catch rare start-up failures.
#
#   tools/investigations/startup-loop.sh [options] [-- PROGRAM-ARGS...]
#
#   -n RUNS     starts in all (default 300)
#   -j JOBS     starts at once (default 1); more adds load and overlap
#   -m MODE     instant: a private Xvfb per start; the program starts the
#                        moment Xvfb writes its display number (default)
#               probe:   a private Xvfb per start; a short-lived client
#                        (xdpyinfo) queries it first, as many harnesses do
#               poll:    a private Xvfb per start; short-lived clients
#                        (xdpyinfo) keep querying it while the program starts,
#                        as a harness that polls for the window does
#               early:   a private Xvfb per start; the program starts as soon
#                        as the server's socket listens, before it is ready
#               shared:  one Xvfb for all starts of this invocation
#   -X ARG      one extra Xvfb argument; repeat for more (-X -noreset)
#   -b BINARY   default: build-startup/app/tarsel, else build/app/tarsel
#   -o DIR      where each run's files go (default: a new /tmp/startup-loop.*)
#   -t SECONDS  how long to wait for the first reshape (default 20)
#   -L BURNERS  busy loops to run alongside, to load the machine (default 0)
#   -r          start once more, on the same server, a run whose program was
#               refused its X connection (exit 1, no output, one freeglut
#               "failed to open display" line); reported as retried
#   -S          run the program under strace -f (strace.txt)
#   -Z          trace each private server with strace from when it listens
#               or is ready (xvfb.strace)
#
# Every Xvfb is started with -displayfd, so display numbers never collide.
# Each run keeps stdout, stderr, status, times and the server's log in
# DIR/run-NNNN/. A run passes when the first reshape line shows and the
# program is still alive; it is then stopped by its PID. The summary counts
# the outcomes and prints the stderr of every failure. Exit status: 0 when
# every run passed, 1 otherwise, 2 on bad usage.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=300
jobs_max=1
mode=instant
xvfb_extra=()
bin=
out=
wait_s=20
burners=0
retry=0
use_strace=0
trace_xvfb=0

usage() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "${BASH_SOURCE[0]}" >&2; exit 2; }
while getopts "n:j:m:X:b:o:t:L:rSZh" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    j) jobs_max=$OPTARG ;;
    m) mode=$OPTARG ;;
    X) xvfb_extra+=("$OPTARG") ;;
    b) bin=$OPTARG ;;
    o) out=$OPTARG ;;
    t) wait_s=$OPTARG ;;
    L) burners=$OPTARG ;;
    r) retry=1 ;;
    S) use_strace=1 ;;
    Z) trace_xvfb=1 ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
prog_args=("$@")

case $mode in instant | probe | poll | early | shared) ;; *) echo "unknown mode: $mode" >&2; usage ;; esac
for v in "$runs" "$jobs_max" "$wait_s" "$burners"; do
  [[ $v =~ ^[0-9]+$ ]] || { echo "not a number: $v" >&2; usage; }
done
((jobs_max >= 1)) || jobs_max=1
if [ -z "$bin" ]; then
  for b in "$root/build-startup/app/tarsel" "$root/build/app/tarsel"; do
    [ -x "$b" ] && { bin=$b; break; }
  done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
  echo "no tarsel binary (give -b)" >&2
  exit 2
fi
tools=(Xvfb)
[[ $mode == probe || $mode == poll ]] && tools+=(xdpyinfo)
((use_strace || trace_xvfb)) && tools+=(strace)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "$tool not found" >&2; exit 2; }
done
[ -n "$out" ] || out=$(mktemp -d /tmp/startup-loop.XXXXXX)
mkdir -p "$out"

reshape_re='^We got a "reshape\([0-9]+, [0-9]+\)" event$'
# What a client gets when the server drops its connection during set-up.
refused_re="^freeglut \(.*\): failed to open display '[^']*'$"
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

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

# ---- servers -------------------------------------------------------------------

# Starts Xvfb with -displayfd on a FIFO and waits for the number it writes
# when ready. Sets xvfb_pid and xvfb_num.
start_xvfb() {
  local dir=$1
  rm -f "$dir/displayfd"
  mkfifo "$dir/displayfd" || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "${xvfb_extra[@]}" \
    3>"$dir/displayfd" </dev/null >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_num=
  # Opening the FIFO waits for Xvfb's end; EOF means it died before it was ready.
  read -r -t 15 xvfb_num <"$dir/displayfd"
  rm -f "$dir/displayfd"
  [[ $xvfb_num =~ ^[0-9]+$ ]]
}

# The display number whose abstract socket process $1 listens on, if any yet.
listening_display() {
  local inodes
  inodes=" $(find "/proc/$1/fd" -lname 'socket:*' -printf '%l ' 2>/dev/null | tr -dc '0-9 ') "
  [ "$inodes" != "  " ] || return 1
  awk -v want="$inodes" '$8 ~ /^@\/tmp\/\.X11-unix\/X[0-9]+$/ && index(want, " " $7 " ") {
    sub(/.*X/, "", $8); print $8; found = 1; exit } END { exit !found }' /proc/net/unix
}

# Like start_xvfb, but returns as soon as the server listens, before it is
# ready; the number it writes when ready lands in $dir/displayfd.txt.
start_xvfb_early() {
  local dir=$1 deadline
  : >"$dir/displayfd.txt"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "${xvfb_extra[@]}" \
    3>"$dir/displayfd.txt" </dev/null >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_num=
  deadline=$(($(now_ms) + 15000))
  while (($(now_ms) < deadline)); do
    xvfb_num=$(listening_display "$xvfb_pid") && break
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
  done
  [[ $xvfb_num =~ ^[0-9]+$ ]]
}

# Traces a running server from now on (-Z); sets trace_pid.
trace_server() {
  local pid=$1 dir=$2 i
  strace -f -tt -s 64 -p "$pid" -o "$dir/xvfb.strace" 2>"$dir/xvfb.strace.log" &
  trace_pid=$!
  for ((i = 0; i < 300; i++)); do
    grep -q attached "$dir/xvfb.strace.log" 2>/dev/null && return 0
    sleep 0.01
  done
}

# ---- one start -----------------------------------------------------------------

# Starts the program on display :$1 with its files in $2, waits for the first
# reshape or its exit, stops it if still running, and writes the outcome.
run_program() {
  local num=$1 dir=$2 t0 job status outcome reshaped=0 deadline i
  t0=$(now_ms)
  echo "$t0" >"$dir/t_start"
  : >"$dir/stdout"
  if ((use_strace)); then
    # The traced shell writes its PID and becomes the program, so the program
    # itself is watched and stopped, never strace.
    # shellcheck disable=SC2016 # expanded by the traced shell
    DISPLAY=:$num strace -f -tt -s 200 -o "$dir/strace.txt" \
      sh -c 'echo $$ >"$0"; exec "$@"' "$dir/pid" "$bin" "${prog_args[@]}" \
      </dev/null >"$dir/stdout" 2>"$dir/stderr" &
    job=$!
    for ((i = 0; i < 500; i++)); do
      [ -s "$dir/pid" ] && break
      sleep 0.01
    done
    prog_pid=$(cat "$dir/pid" 2>/dev/null)
    [ -n "$prog_pid" ] || prog_pid=$job
  else
    DISPLAY=:$num "$bin" "${prog_args[@]}" </dev/null >"$dir/stdout" 2>"$dir/stderr" &
    job=$!
    prog_pid=$job
    echo "$prog_pid" >"$dir/pid"
  fi
  deadline=$((t0 + wait_s * 1000))
  while :; do
    if grep -Eq "$reshape_re" "$dir/stdout"; then reshaped=1; break; fi
    if [ ! -e "$dir/t_ready" ] && [ -s "$dir/displayfd.txt" ] && [ -z "$(tail -c1 "$dir/displayfd.txt")" ]; then
      now_ms >"$dir/t_ready"
    fi
    kill -0 "$prog_pid" 2>/dev/null || break
    (($(now_ms) < deadline)) || break
    sleep 0.01
  done
  # The line may have come just before the exit.
  ((reshaped)) || ! grep -Eq "$reshape_re" "$dir/stdout" || reshaped=1
  if kill -0 "$prog_pid" 2>/dev/null; then
    # Still running: ours to stop. Only a run that showed its window passes.
    now_ms >"$dir/t_stop"
    stop_pid "$prog_pid"
    wait "$job"
    status=$?
    if ((reshaped)); then outcome=ok; else outcome=timeout; fi
  else
    wait "$job"
    status=$?
    now_ms >"$dir/t_exit"
    if ((reshaped)); then outcome="exit-after-reshape:$status"; else outcome="exit:$status"; fi
  fi
  prog_pid=
  echo "$status" >"$dir/status"
  echo "$outcome" >"$dir/outcome"
}

# True when the run in $1 failed only by having its X connection refused:
# exit 1 within 2 s, nothing on stdout, one line on stderr, that line.
refused_connection() {
  local dir=$1
  [ "$(cat "$dir/outcome")" = exit:1 ] || return 1
  [ ! -s "$dir/stdout" ] || return 1
  (($(cat "$dir/t_exit") - $(cat "$dir/t_start") < 2000)) || return 1
  [ "$(wc -l <"$dir/stderr")" -eq 1 ] && grep -Eq "$refused_re" "$dir/stderr"
}

# Runs the program and, with -r, once more if the server refused it while it
# was still alive; the first attempt's files move to attempt-1/.
run_with_retry() {
  local num=$1 dir=$2 server=$3 f
  run_program "$num" "$dir"
  ((retry)) || return 0
  refused_connection "$dir" || return 0
  kill -0 "$server" 2>/dev/null || return 0
  mkdir -p "$dir/attempt-1"
  for f in stdout stderr status outcome pid t_start t_exit; do
    [ -e "$dir/$f" ] && mv "$dir/$f" "$dir/attempt-1/"
  done
  run_program "$num" "$dir"
  echo "retried:$(cat "$dir/outcome")" >"$dir/outcome"
}

# One numbered run: its own Xvfb unless one is shared.
one_run() {
  local i=$1 dir started
  dir=$(printf '%s/run-%04d' "$out" "$i")
  mkdir -p "$dir"
  echo "$mode" >"$dir/mode"
  xvfb_pid=
  prog_pid=
  trace_pid=
  poll_pid=
  trap 'for p in "$poll_pid" "$prog_pid" "$xvfb_pid" "$trace_pid"; do [ -n "$p" ] && stop_pid "$p"; done; exit 143' TERM INT
  if [ "$mode" = shared ]; then
    echo "$shared_num" >"$dir/display"
    run_with_retry "$shared_num" "$dir" "$shared_pid"
    return
  fi
  if [ "$mode" = early ]; then
    start_xvfb_early "$dir"
  else
    start_xvfb "$dir"
  fi
  started=$?
  if ((started != 0)); then
    echo "xvfb-not-ready" >"$dir/outcome"
    [ -n "$xvfb_pid" ] && stop_pid "$xvfb_pid"
    return
  fi
  echo "$xvfb_num" >"$dir/display"
  ((trace_xvfb)) && trace_server "$xvfb_pid" "$dir"
  if [ "$mode" = probe ]; then
    # Without -noreset the server resets when this client, its only one,
    # leaves: the start-up then races that reset.
    xdpyinfo -display ":$xvfb_num" >"$dir/xdpyinfo.txt" 2>&1 || echo "probe failed" >>"$dir/notes"
  fi
  poll_pid=
  if [ "$mode" = poll ]; then
    # Stopped by a flag, so no query is cut off and left behind.
    (while [ ! -e "$dir/poll.stop" ]; do
      xdpyinfo -display ":$xvfb_num" >/dev/null 2>&1
      sleep 0.02
    done) &
    poll_pid=$!
  fi
  run_with_retry "$xvfb_num" "$dir" "$xvfb_pid"
  if [ -n "$poll_pid" ]; then
    : >"$dir/poll.stop"
    wait "$poll_pid" 2>/dev/null
    poll_pid=
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || echo "xvfb gone after run" >>"$dir/notes"
  stop_pid "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  # strace ends with its tracee; stopped here only if it did not.
  if [ -n "$trace_pid" ]; then
    sleep 0.05
    stop_pid "$trace_pid"
    wait "$trace_pid" 2>/dev/null
  fi
}

# ---- load, the shared server, the runs ---------------------------------------------

burner_pids=()
run_pids=()
shared_pid=
shared_num=
cleanup() {
  local p
  for p in "${run_pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
  for p in "${burner_pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  for p in "${run_pids[@]}"; do wait "$p" 2>/dev/null; done
  [ -n "$shared_pid" ] && stop_pid "$shared_pid"
}
trap 'cleanup; exit 130' INT TERM

for ((b = 0; b < burners; b++)); do
  (while :; do :; done) &
  burner_pids+=($!)
  disown $!  # no "Killed" notices at the end
done

if [ "$mode" = shared ]; then
  mkdir -p "$out/shared-xvfb"
  if ! start_xvfb "$out/shared-xvfb"; then
    echo "shared Xvfb did not become ready:" >&2
    cat "$out/shared-xvfb/xvfb.log" >&2
    cleanup
    exit 1
  fi
  shared_pid=$xvfb_pid
  shared_num=$xvfb_num
  ((trace_xvfb)) && echo "note: -Z traces private servers only" >&2
fi

echo "startup-loop: $runs runs, $jobs_max at once, mode $mode, Xvfb args: ${xvfb_extra[*]:-(none)}, load $burners, files in $out" >&2
running=0
for ((i = 1; i <= runs; i++)); do
  if ((running >= jobs_max)); then
    wait -n
    running=$((running - 1))
  fi
  one_run "$i" &
  run_pids+=($!)
  running=$((running + 1))
done
for p in "${run_pids[@]}"; do wait "$p" 2>/dev/null; done
for p in "${burner_pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
if [ -n "$shared_pid" ]; then
  kill -0 "$shared_pid" 2>/dev/null || echo "note: the shared Xvfb died during the runs" >&2
  stop_pid "$shared_pid"
  wait "$shared_pid" 2>/dev/null
fi

# ---- summary -------------------------------------------------------------------

declare -A count
failed=()
retried=()
for dir in "$out"/run-*; do
  [ -d "$dir" ] || continue
  o=$(cat "$dir/outcome" 2>/dev/null || echo "no-outcome")
  count[$o]=$((${count[$o]:-0} + 1))
  [ -d "$dir/attempt-1" ] && retried+=("$dir")
  [ "$o" = ok ] || [ "$o" = retried:ok ] || failed+=("$dir")
done

# Stderr, the times and the server's audit lines (-X -audit -X 4) of one run.
show_run() {
  local dir=$1 ms=
  if [ -f "$dir/t_exit" ]; then
    ms=" after $(($(cat "$dir/t_exit") - $(cat "$dir/t_start"))) ms"
  fi
  echo "-- $dir: $(cat "$dir/outcome" 2>/dev/null)$ms, display :$(cat "$dir/display" 2>/dev/null)"
  [ -d "$dir/attempt-1" ] && sed 's/^/   first attempt stderr| /' "$dir/attempt-1/stderr"
  sed 's/^/   stderr| /' "$dir/stderr" 2>/dev/null
  [ -s "$dir/notes" ] && sed 's/^/   note| /' "$dir/notes"
  [ -f "$dir/xvfb.log" ] && grep -h '^AUDIT' "$dir/xvfb.log" | sed 's/^/   server| /'
  return 0
}

echo "== outcomes ($runs runs, mode $mode, $jobs_max at once, Xvfb args: ${xvfb_extra[*]:-(none)}, load $burners)"
for o in "${!count[@]}"; do printf '%6d  %s\n' "${count[$o]}" "$o"; done | sort -k2
if ((${#retried[@]})); then
  echo "== retried once (X connection refused at start-up)"
  for dir in "${retried[@]}"; do show_run "$dir"; done
fi
if ((${#failed[@]})); then
  echo "== failures"
  for dir in "${failed[@]}"; do show_run "$dir"; done
  echo "== failure signatures (display numbers as :N)"
  for dir in "${failed[@]}"; do
    if [ -s "$dir/stderr" ]; then
      head -1 "$dir/stderr" | sed -E "s/':[0-9]+(\.[0-9]+)?'/':N'/g"
    else
      echo "(empty stderr) $(cat "$dir/outcome" 2>/dev/null)"
    fi
  done | sort | uniq -c | sort -rn
  exit 1
fi
exit 0
