# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the tests here: a private Xvfb, and a program's first line of
# output on it. Everything started is ended by its PID on exit.
work=${AUTOPKGTEST_TMP:?run by autopkgtest, which sets AUTOPKGTEST_TMP}
started=""

fail() {
  echo "FAIL: $*"
  exit 1
}

stop_started() {
  for pid in $started; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  started=""
}
trap stop_started EXIT

# Sets DISPLAY to an X server of its own, on a display number it chose itself.
start_xvfb() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
  started="$! $started"
  i=0
  while [ $i -lt 300 ]; do
    if grep -q '^[0-9][0-9]*$' "$work/display"; then
      DISPLAY=:$(head -n1 "$work/display")
      export DISPLAY
      return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  cat "$work/xvfb.log"
  fail "Xvfb reported no display"
}

# Runs PROGRAM on the display until its first whole line, which must be WANT;
# the loader must have mapped libwexo from the system's library directory.
expect_first_line() {
  program=$1 want=$2
  : >"$work/out"
  "$program" >"$work/out" 2>"$work/err" </dev/null &
  pid=$!
  started="$pid $started"
  i=0
  while [ "$(wc -l <"$work/out")" -lt 1 ] && [ $i -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    i=$((i + 1))
  done
  got=$(head -n1 "$work/out")
  if [ "$got" != "$want" ]; then
    cat "$work/err"
    fail "$program: first line '$got', want '$want'"
  fi
  mapped=$(awk 'index($6, "/libwexo.so") { print $6; exit }' "/proc/$pid/maps")
  case $(realpath "$mapped") in
    /usr/lib/*/libwexo.so.*) ;;
    *) fail "$program mapped libwexo from '$mapped', not the installed package" ;;
  esac
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "ok: $program: $got"
}
