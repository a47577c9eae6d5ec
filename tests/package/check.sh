#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks of the installed and packaged forms, run by CTest:
#   check.sh MODE SOURCE-DIR BUILD-DIR SCRATCH-DIR LIBDIR VERSION SOVERSION
# MODE is one of
#   install         install into SCRATCH/prefix and check what landed there
#   cmake-consumer  build tests/package/consumer against SCRATCH/prefix
#   c-consumer      build examples/three_sliders.c with cc and pkg-config, run it
#   deb             make the .deb, check its control fields, unpack and run it
# Every process started here is ended by its PID on exit.
set -euo pipefail

if [ $# -ne 7 ]; then
  echo "usage: $0 MODE SOURCE-DIR BUILD-DIR SCRATCH-DIR LIBDIR VERSION SOVERSION" >&2
  exit 2
fi
mode=$1 src=$2 build=$3 scratch=$4 libdir=$5 version=$6 soversion=$7
prefix=$scratch/prefix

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
}
trap stop_started EXIT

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

check_install() {
  rm -rf "$prefix"
  mkdir -p "$scratch"
  cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install"; }

  local lib=$prefix/$libdir
  for f in bin/tarsel include/wexo.h "$libdir/libwexo.so" "$libdir/libwexo.so.$soversion" \
    "$libdir/cmake/wexo/wexoConfig.cmake" "$libdir/cmake/wexo/wexoConfigVersion.cmake" \
    "$libdir/cmake/wexo/wexoTargets.cmake" "$libdir/pkgconfig/wexo.pc"; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
  done
  [ -x "$prefix/bin/tarsel" ] || fail "bin/tarsel is not executable"

  local soname
  soname=$(readelf -d "$lib/libwexo.so" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
  [ "$soname" = "libwexo.so.$soversion" ] || fail "soname is '$soname', want libwexo.so.$soversion"

  # The ABI is the header's three functions; internals must stay hidden.
  local exported want
  exported=$(nm -D --defined-only "$lib/libwexo.so" | awk '$2 ~ /^[TDBRVW]$/ { print $3 }' | sort)
  # Exactly the functions the public header declares.
  want=$(grep -oE '\bwexo[A-Z][A-Za-z]*\(' "$src/slider/wexo.h" | tr -d '(' | sort -u)
  [ "$exported" = "$want" ] || fail "libwexo exports:"$'\n'"$exported"$'\n'"want:"$'\n'"$want"

  # Installed files must work wherever the prefix is, with no trace of the trees.
  local leaks
  leaks=$(grep -rlF -e "$src" -e "$build" "$lib/cmake" "$lib/pkgconfig" "$prefix/include" || true)
  [ -z "$leaks" ] || fail "installed files name the source or build tree: $leaks"
  local elf runpath
  for elf in "$prefix/bin/tarsel" "$lib/libwexo.so.$soversion"; do
    runpath=$(readelf -d "$elf" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\].*/\2/p')
    case "$runpath" in
      *"$build"* | *"$src"*) fail "$elf has run path '$runpath' into the trees" ;;
    esac
  done
  expect_inside "libwexo for the installed tarsel" \
    "$(resolved_library "$prefix/bin/tarsel" "libwexo.so.$soversion")" "$prefix"
  echo "installed into $prefix"
}

check_cmake_consumer() {
  local dir=$scratch/cmake-consumer
  rm -rf "$dir"
  cmake -S "$src/tests/package/consumer" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DWEXO_WANT_VERSION="$version" >"$dir.log" 2>&1 || { cat "$dir.log" >&2; fail "configure"; }
  local found
  found=$(sed -n 's/^wexo_DIR:PATH=//p' "$dir/build/CMakeCache.txt")
  expect_inside "wexo_DIR" "$found" "$prefix"
  cmake --build "$dir/build" >>"$dir.log" 2>&1 || { cat "$dir.log" >&2; fail "build"; }

  local out
  out=$("$dir/build/consumer" --probe) || fail "consumer --probe exited $?"
  [ "$out" = "wexo consumer ok" ] || fail "consumer --probe printed '$out'"
  expect_inside "libwexo for the consumer" \
    "$(resolved_library "$dir/build/consumer" "libwexo.so.$soversion")" "$prefix"

  # The next major version is a different library.
  local major=${version%%.*}
  local next=$((major + 1)).0
  if cmake -S "$src/tests/package/consumer" -B "$dir/next" -DCMAKE_PREFIX_PATH="$prefix" \
    -DWEXO_WANT_VERSION="$next" >"$dir/next.log" 2>&1; then
    fail "find_package(wexo $next) accepted version $version"
  fi
  grep -q "wexoConfig.cmake, version: $version" "$dir/next.log" ||
    { cat "$dir/next.log" >&2; fail "find_package(wexo $next) failed for another reason"; }
  echo "CMake consumer built against $found"
}

check_c_consumer() {
  local dir=$scratch/c-consumer
  rm -rf "$dir"
  mkdir -p "$dir"
  export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
  local got
  got=$(pkg-config --modversion wexo)
  [ "$got" = "$version" ] || fail "pkg-config says version '$got', want $version"
  expect_inside "pkg-config's prefix" "$(pkg-config --variable=prefix wexo)/include/wexo.h" "$prefix"

  # A copy, so that nothing beside the source can stand in for the install.
  cp "$src/examples/three_sliders.c" "$dir/"
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$dir/three_sliders" "$dir/three_sliders.c" \
    $(pkg-config --cflags --libs wexo) || fail "cc with pkg-config's flags"

  start_xvfb "$dir"
  first_line_of "$dir" LD_LIBRARY_PATH="$prefix/$libdir" "$dir/three_sliders"
  [ "$FIRST_LINE" = "reshape(400, 300)" ] ||
    fail "first line '$FIRST_LINE', want 'reshape(400, 300)'"
  expect_inside "libwexo mapped by the C consumer" "$(mapped_library "$APP_PID" libwexo.so)" "$prefix"
  echo "C consumer built with: $(pkg-config --cflags --libs wexo)"
}

# Every package named in a Depends value, alternatives included, one a line.
depends_names() {
  tr ',|' '\n' <<<"$1" | sed 's/(.*)//; s/:.*//; s/[[:space:]]//g' | sed '/^$/d' | sort -u
}

# The Debian package that ships SONAME on this machine.
package_of_soname() {
  dpkg -S "*/$1" 2>/dev/null | sed 's/: .*//' | tr ',' '\n' | sed 's/^ *//; s/:amd64$//' |
    grep -v ':' | sort -u | head -n1
}

check_deb() {
  local dir=$scratch/deb
  rm -rf "$dir"
  mkdir -p "$dir"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$dir" >"$dir/cpack.log" 2>&1 ||
    { cat "$dir/cpack.log" >&2; fail "cpack"; }
  local debs=("$dir"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "want one .deb in $dir, got: ${debs[*]}"
  local deb=${debs[0]}

  dpkg-deb -I "$deb" >"$dir/info.txt"
  local field
  for field in Package Version Architecture Maintainer Depends Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { cat "$dir/info.txt" >&2; fail "no $field field"; }
  done
  [ "$(dpkg-deb -f "$deb" Package)" = tarsel ] || fail "package is $(dpkg-deb -f "$deb" Package)"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"

  local root=$dir/root
  dpkg-deb -x "$deb" "$root"
  for f in usr/bin/tarsel usr/include/wexo.h "usr/$libdir/libwexo.so.$soversion" \
    "usr/$libdir/cmake/wexo/wexoConfig.cmake" "usr/$libdir/pkgconfig/wexo.pc"; do
    [ -e "$root/$f" ] || fail "not in the package: $f"
  done

  # Each library the packaged binaries need from outside it must be depended on.
  local depends names elf soname pkg
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(depends_names "$depends")
  for elf in "$root/usr/bin/tarsel" "$root/usr/$libdir/libwexo.so.$soversion"; do
    for soname in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'); do
      [ "$soname" = "libwexo.so.$soversion" ] && continue
      pkg=$(package_of_soname "$soname")
      [ -n "$pkg" ] || fail "no installed package ships $soname, needed by $elf"
      grep -qx "$pkg" <<<"$names" || fail "$elf needs $soname from $pkg; Depends: $depends"
    done
  done

  start_xvfb "$dir"
  local want='We got a "reshape(600, 620)" event'
  first_line_of "$dir" "$root/usr/bin/tarsel"
  [ "$FIRST_LINE" = "$want" ] || fail "first line '$FIRST_LINE', want '$want'"
  expect_inside "libwexo mapped by the packaged tarsel" \
    "$(mapped_library "$APP_PID" libwexo.so)" "$root"
  echo "$(basename "$deb"): Depends: $depends"
}

case $mode in
  install) check_install ;;
  cmake-consumer) check_cmake_consumer ;;
  c-consumer) check_c_consumer ;;
  deb) check_deb ;;
  *) fail "unknown mode $mode" ;;
esac
