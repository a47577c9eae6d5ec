#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks of the installed form, run by CTest (deb.sh checks the packages):
#   check.sh MODE SOURCE-DIR BUILD-DIR SCRATCH-DIR LIBDIR VERSION SOVERSION
# MODE is one of
#   install         install into SCRATCH/prefix and check what landed there
#   cmake-consumer  build tests/package/consumer against SCRATCH/prefix
#   c-consumer      build examples/three_sliders.c with cc and pkg-config, run it
# Every process started here is ended by its PID on exit.
set -euo pipefail

if [ $# -ne 7 ]; then
  echo "usage: $0 MODE SOURCE-DIR BUILD-DIR SCRATCH-DIR LIBDIR VERSION SOVERSION" >&2
  exit 2
fi
mode=$1 src=$2 build=$3 scratch=$4 libdir=$5 version=$6 soversion=$7
prefix=$scratch/prefix

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$here/common.sh"
trap stop_started EXIT

check_install() {
  rm -rf "$prefix"
  mkdir -p "$scratch"
  cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install"; }

  local lib=$prefix/$libdir name
  for f in bin/tarsel include/wexo.h "$libdir/libwexo.so" "$libdir/libwexo.so.$soversion" \
    "$libdir/cmake/wexo/wexoConfig.cmake" "$libdir/cmake/wexo/wexoConfigVersion.cmake" \
    "$libdir/cmake/wexo/wexoTargets.cmake" "$libdir/pkgconfig/wexo.pc" \
    share/man/man1/tarsel.1 share/man/man3/wexo.3; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
  done
  # man finds each function's page, which points at wexo(3).
  for name in $(exported_names "$src"); do
    [ "$(cat "$prefix/share/man/man3/$name.3" 2>/dev/null)" = ".so man3/wexo.3" ] ||
      fail "share/man/man3/$name.3 is not a link page to wexo(3)"
  done
  [ -x "$prefix/bin/tarsel" ] || fail "bin/tarsel is not executable"

  local soname
  soname=$(readelf -d "$lib/libwexo.so" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
  [ "$soname" = "libwexo.so.$soversion" ] || fail "soname is '$soname', want libwexo.so.$soversion"

  # The ABI is the names in the version script; internals must stay hidden.
  local exported want
  exported=$(defined_dynamic_symbols "$lib/libwexo.so")
  want=$(exported_names "$src")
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

case $mode in
  install) check_install ;;
  cmake-consumer) check_cmake_consumer ;;
  c-consumer) check_c_consumer ;;
  *) fail "unknown mode $mode" ;;
esac
