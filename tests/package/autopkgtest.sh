#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the tests of debian/tests/control against the installed packages the
# way autopkgtest runs them on a machine that has them already: from the
# source tree's root, each with AUTOPKGTEST_TMP and AUTOPKGTEST_ARTIFACTS of
# its own. A test fails on a non-zero exit, or on output to stderr unless it
# allows that (allow-stderr); with skippable, exit 77 is a skip.
#   autopkgtest.sh SOURCE-DIR WORK-DIR
set -euo pipefail
src=$1 work=$2
control=$src/debian/tests/control

# One paragraph a line: "field<TAB>value" pairs, continuation lines joined.
paragraphs() {
  awk '
    /^#/ { next }
    /^[ \t]*$/ { if (p != "") print p; p = ""; field = ""; next }
    /^[ \t]/ { sub(/^[ \t]+/, " "); p = p $0; next }
    { i = index($0, ":"); f = tolower(substr($0, 1, i - 1)); v = substr($0, i + 1)
      sub(/^[ \t]+/, "", v); p = p (p == "" ? "" : "\036") f "\037" v }
    END { if (p != "") print p }
  ' "$control"
}

field() {
  local para=$1 name=$2
  tr '\036' '\n' <<<"$para" | awk -F '\037' -v n="$name" '$1 == n { print $2 }'
}

installed() {
  dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'
}

passed=0 failed=0 skipped=0
run_one() {
  local name=$1 command=$2 restrictions=$3
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir/tmp" "$dir/artifacts"
  local status=0
  (cd "$src" && AUTOPKGTEST_TMP=$dir/tmp AUTOPKGTEST_ARTIFACTS=$dir/artifacts \
    bash -c "$command" </dev/null >"$dir/stdout" 2>"$dir/stderr") || status=$?
  sed "s/^/$name: /" "$dir/stdout"
  if [ "$status" -eq 77 ] && [[ " $restrictions " == *" skippable "* ]]; then
    echo "$name SKIP"
    skipped=$((skipped + 1))
  elif [ "$status" -ne 0 ]; then
    sed "s/^/$name (stderr): /" "$dir/stderr"
    echo "$name FAIL non-zero exit status $status"
    failed=$((failed + 1))
  elif [ -s "$dir/stderr" ] && [[ " $restrictions " != *" allow-stderr "* ]]; then
    sed "s/^/$name (stderr): /" "$dir/stderr"
    echo "$name FAIL stderr: $(head -n1 "$dir/stderr")"
    failed=$((failed + 1))
  else
    echo "$name PASS"
    passed=$((passed + 1))
  fi
}

[ -f "$control" ] || { echo "no $control" >&2; exit 1; }
while IFS= read -r para; do
  tests=$(field "$para" tests) command=$(field "$para" test-command)
  restrictions=$(field "$para" restrictions | tr ',' ' ')
  # Every package the tests depend on must be here, as autopkgtest would install it.
  for dep in $(field "$para" depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/[[:space:]]//g'); do
    case $dep in @*) continue ;; esac
    installed "$dep" || { echo "$dep, a dependency of the tests '$tests$command', is not installed" >&2; exit 1; }
  done
  if [ -n "$command" ]; then
    run_one command$((passed + failed + skipped + 1)) "$command" "$restrictions"
  fi
  for t in $tests; do
    [ -x "$src/debian/tests/$t" ] || { echo "debian/tests/$t is missing or not executable" >&2; exit 1; }
    run_one "$t" "debian/tests/$t" "$restrictions"
  done
done < <(paragraphs)
echo "debian/tests: $passed pass, $failed fail, $skipped skipped"
[ "$failed" -eq 0 ] && [ $((passed + skipped)) -gt 0 ]
