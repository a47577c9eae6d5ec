# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Helpers shared by check.sh and deb.sh; sourced, not run. Every process
# started through them is ended by its PID on exit (stop_started).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

started=()
# Newest first, so that a program goes before its X server.
stop_started() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
    wait "${started[i]}" 2>/dev/null || true
  done
  started=()
}

# A private X server on a display number of its own choosing; sets DISPLAY.
start_xvfb() {
  local dir=$1
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  started+=($!)
  local i
  for ((i = 0; i < 150; i++)); do
    if grep -q '^[0-9][0-9]*$' "$dir/display"; then
      DISPLAY=:$(head -n1 "$dir/display")
      export DISPLAY
      return 0
    fi
    sleep 0.1
  done
  cat "$dir/xvfb.log" >&2
  fail "Xvfb did not report a display"
}

# Starts PROGRAM on the private display and waits for its first stdout line;
# sets FIRST_LINE and APP_PID. Extra environment comes before the program.
first_line_of() {
  local dir=$1
  shift
  env "$@" >"$dir/out" 2>"$dir/err" </dev/null &
  APP_PID=$!
  started+=("$APP_PID")
  local i
  for ((i = 0; i < 150; i++)); do
    # A line counts once its newline has arrived.
    if [ "$(wc -l <"$dir/out")" -ge 1 ]; then
      # shellcheck disable=SC2034 # read by the callers
      FIRST_LINE=$(head -n1 "$dir/out")
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "--- stdout:" >&2
  cat "$dir/out" >&2
  echo "--- stderr:" >&2
  cat "$dir/err" >&2
  fail "no stdout line from: $*"
}

# The file a running process mapped for the library whose name starts with NAME.
mapped_library() {
  local pid=$1 name=$2
  awk -v n="/$name" 'index($6, n) { print $6; exit }' "/proc/$pid/maps"
}

# The file the loader would pick for SONAME when running ELF.
resolved_library() {
  local elf=$1 soname=$2
  shift 2
  env "$@" ldd "$elf" | awk -v s="$soname" '$1 == s { print ($3 == "not" ? "(not found)" : $3) }'
}

expect_inside() {
  local what=$1 path=$2 dir=$3
  [ -n "$path" ] || fail "$what: not found"
  case "$(realpath -m "$path")" in
    "$(realpath "$dir")"/*) ;;
    *) fail "$what is $path, want one under $dir" ;;
  esac
}

# The names libwexo exports, from the linker's version script, sorted.
exported_names() {
  local src=$1
  sed -n 's/^ *\(wexo[A-Za-z0-9_]*\) *;.*/\1/p' "$src/cmake/wexo.map" | sort
}

# What ELF exports from its dynamic symbol table, sorted.
defined_dynamic_symbols() {
  nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRVW]$/ { print $3 }' | sort
}
