#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages, made from debian/ the way Debian makes them, run by CTest:
#   deb.sh MODE SOURCE-DIR BUILD-DIR WORK-DIR VERSION SOVERSION
# MODE is one of
#   build    dpkg-buildpackage in a scratch copy of the source, lintian on the
#            result (any error or warning fails), then what each package holds
#   install  (root only) apt-get install the three packages, run
#            debian/tests against them as autopkgtest does (the examples built
#            with pkg-config and with find_package, they and tarsel run on a
#            private Xvfb), purge them and look for leftovers; skipped
#            (exit 77) where any of them is installed already
# Every process started here is ended by its PID on exit, and packages this
# script installed are purged on any exit.
set -euo pipefail

if [ $# -ne 6 ]; then
  echo "usage: $0 MODE SOURCE-DIR BUILD-DIR WORK-DIR VERSION SOVERSION" >&2
  exit 2
fi
mode=$1 src=$2 build=$3 work=$4 version=$5 soversion=$6
out=$work/out
packages=(libwexo0 libwexo-dev tarsel)
# CTest's SKIP_RETURN_CODE for these tests.
skip_code=77

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$here/common.sh"
trap stop_started EXIT

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool not found; scripts/setup.sh installs it"
  done
}

# The .deb of PACKAGE among the build's results.
deb_of() {
  local debs=("$out/$1"_*.deb)
  [ -f "${debs[0]}" ] || fail "no .deb for $1 in $out"
  echo "${debs[0]}"
}

# Every package named in a Depends value, alternatives included, one a line.
depends_names() {
  tr ',|' '\n' <<<"$1" | sed 's/(.*)//; s/:.*//; s/[[:space:]]//g' | sed '/^$/d' | sort -u
}

# The Debian package that ships SONAME for this machine's architecture: a
# multilib machine has the 32-bit copies of some libraries too.
package_of_soname() {
  dpkg -S "*/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/$1" 2>/dev/null | sed 's/: .*//' |
    tr ',' '\n' | sed 's/^ *//; s/:[a-z0-9]*$//' | sort -u | head -n1
}

# Paths in a .deb, without the leading "." and with a trailing "/" on directories.
deb_paths() {
  dpkg-deb --fsys-tarfile "$1" | tar -t | sed 's|^\./|/|; /^\/$/d'
}

# Whether LINES (a string, one item a line) holds LINE. Matching on a string
# rather than in a pipe: grep -q leaving early would fail the writer under
# pipefail.
has_line() {
  grep -qxF -- "$2" <<<"$1"
}

# The source as the upstream tarball holds it, unpacked beside the tarball
# in DIR/tarsel-VERSION, and debian/ added: dpkg-source wants the two to
# agree, files the tarball leaves out included.
unpack_source() {
  local dir=$1 tarball
  tarball=$("$src/scripts/upstream-tarball.sh" "$dir")
  tar -C "$dir" -xzf "$tarball"
  cp -a "$src/debian" "$dir/tarsel-$version/"
}

run_lintian() {
  local changes=$1 log=$work/lintian.log
  # Its default profile; --fail-on makes a warning fail as an error does.
  local status=0
  lintian --fail-on error,warning "$changes" >"$log" 2>"$work/lintian.err" || status=$?
  if [ -s "$log" ]; then
    echo "--- lintian:"
    cat "$log"
  fi
  if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$log"; then
    cat "$work/lintian.err" >&2
    fail "lintian reports errors or warnings (exit $status)"
  fi
  echo "lintian: no errors or warnings"
}

# The source package, with every tag lintian has, pedantic and experimental
# ones included: none may show that debian/source/lintian-overrides does not
# give a reason for.
run_source_lintian() {
  local dsc=$1 log=$work/lintian-source.log
  [ -f "$dsc" ] || fail "no $dsc"
  local status=0
  lintian -I -E --pedantic "$dsc" >"$log" 2>"$work/lintian-source.err" || status=$?
  if [ "$status" -ne 0 ] || grep -q '^[A-Z]: ' "$log"; then
    cat "$log" "$work/lintian-source.err" >&2
    fail "lintian -I -E --pedantic reports on the source package (exit $status)"
  fi
  echo "lintian -I -E --pedantic: nothing on the source package"
}

check_contents() {
  local triplet=$1 lib=/usr/lib/$1
  local dev tarsel runtime
  runtime=$(deb_of libwexo0)
  dev=$(deb_of libwexo-dev)
  tarsel=$(deb_of tarsel)

  local deb pkg field
  for pkg in "${packages[@]}"; do
    deb=$(deb_of "$pkg")
    for field in Package Version Architecture Maintainer Depends Description; do
      [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "$pkg: no $field field"
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$debian_version" ] ||
      fail "$pkg has version $(dpkg-deb -f "$deb" Version), want $debian_version"
    has_line "$(deb_paths "$deb")" "/usr/share/doc/$pkg/copyright" || fail "$pkg: no copyright file"
  done

  # Each file where Debian keeps it, in the package a user would look in.
  local want
  want=("libwexo0:$lib/libwexo.so.$soversion"
    "libwexo-dev:/usr/include/wexo.h" "libwexo-dev:$lib/libwexo.so"
    "libwexo-dev:$lib/cmake/wexo/wexoConfig.cmake" "libwexo-dev:$lib/pkgconfig/wexo.pc"
    "libwexo-dev:/usr/share/man/man3/wexo.3.gz"
    "tarsel:/usr/bin/tarsel" "tarsel:/usr/share/man/man1/tarsel.1.gz")
  local entry
  for entry in "${want[@]}"; do
    pkg=${entry%%:*}
    has_line "$(deb_paths "$(deb_of "$pkg")")" "${entry#*:}" || fail "$pkg lacks ${entry#*:}"
  done
  local name dev_paths
  dev_paths=$(deb_paths "$dev")
  for name in $(exported_names "$src"); do
    has_line "$dev_paths" "/usr/share/man/man3/$name.3.gz" || fail "libwexo-dev: no $name(3)"
  done
  # Only the library proper in the runtime package, so that two of its
  # sonames can be installed side by side.
  local extra
  extra=$(deb_paths "$runtime" | grep -v -e '/$' -e "^$lib/libwexo\.so\.$soversion" \
    -e '^/usr/share/doc/libwexo0/' -e '^/usr/share/lintian/overrides/libwexo0$' || true)
  [ -z "$extra" ] || fail "libwexo0 holds more than the library:"$'\n'"$extra"

  local dev_depends
  dev_depends=$(dpkg-deb -f "$dev" Depends)
  grep -q "libwexo0 (= $debian_version)" <<<"$dev_depends" ||
    fail "libwexo-dev must depend on libwexo0 (= $debian_version); Depends: $dev_depends"
  local gl_dev
  for gl_dev in libgl-dev libglu1-mesa-dev libglut-dev; do
    has_line "$(depends_names "$dev_depends")" "$gl_dev" || fail "libwexo-dev does not depend on $gl_dev"
  done
  [ -n "$(dpkg-deb -I "$runtime" symbols 2>/dev/null)" ] || fail "libwexo0 has no symbols file"

  # Stripped, with the debug symbols in the -dbgsym packages, and each library
  # the binaries load from outside depended on.
  local root=$work/root elf soname names owner
  rm -rf "$root"
  dpkg-deb -x "$runtime" "$root"
  dpkg-deb -x "$tarsel" "$root"
  for entry in "libwexo0:$root$lib/libwexo.so.$soversion" "tarsel:$root/usr/bin/tarsel"; do
    pkg=${entry%%:*} elf=${entry#*:}
    [[ "$(file -L "$elf")" == *", stripped"* ]] || fail "$elf is not stripped"
    deb_of "$pkg-dbgsym" >/dev/null
    names=$(depends_names "$(dpkg-deb -f "$(deb_of "$pkg")" Depends)")
    for soname in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'); do
      if [ "$soname" = "libwexo.so.$soversion" ]; then
        owner=libwexo0
      else
        owner=$(package_of_soname "$soname")
        [ -n "$owner" ] || fail "no installed package ships $soname, needed by $elf"
      fi
      has_line "$names" "$owner" || fail "$elf needs $soname from $owner, not in its Depends"
    done
  done
  # In the system's library directory the program needs no run path.
  local runpath
  runpath=$(readelf -d "$root/usr/bin/tarsel" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\].*/\2/p')
  [ -z "$runpath" ] || fail "/usr/bin/tarsel has a run path: $runpath"
  defined_dynamic_symbols "$root$lib/libwexo.so.$soversion" | diff - <(exported_names "$src") >&2 ||
    fail "libwexo0's library exports other names than cmake/wexo.map"
}

build_debs() {
  need_tools dpkg-buildpackage dh lintian
  rm -rf "$work"
  mkdir -p "$out"
  local tree=$out/tarsel-$version
  # The upstream tarball as the README makes it, beside the tree, where
  # dpkg-source looks for it.
  unpack_source "$out"
  # Source and binaries, on all cores, with the unit tests run as Debian's
  # builds run them (debian/rules).
  local cores
  cores=$(nproc)
  if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$cores" \
    dpkg-buildpackage -us -uc >"$work/build.log" 2>&1); then
    tail -40 "$work/build.log" >&2
    fail "dpkg-buildpackage (log: $work/build.log)"
  fi
  grep -q '^100% tests passed, 0 tests failed' "$work/build.log" ||
    fail "dh_auto_test ran no unit tests (log: $work/build.log)"
  # Each library linked is used.
  if grep -q '^dpkg-shlibdeps: warning' "$work/build.log"; then
    grep '^dpkg-shlibdeps: warning' "$work/build.log" >&2
    fail "dpkg-shlibdeps warns"
  fi
  # A package build never makes warnings errors (the log shows every command).
  grep -q -e '-Wconversion' "$work/build.log" || fail "no compiler commands in $work/build.log"
  if grep -qE -e '-Werror( |$)' "$work/build.log"; then fail "the package build uses -Werror"; fi
  local changes=("$out"/tarsel_*.changes)
  [ -f "${changes[0]}" ] || fail "no .changes file in $out"
  run_lintian "${changes[0]}"
  run_source_lintian "$out/tarsel_$debian_version.dsc"
  check_contents "$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
  echo "built: $(cd "$out" && echo ./*.deb)"
}

# ---- install ---------------------------------------------------------------

installed_now=()
purged=0

# Packages in any state that leaves something of them on the machine.
present() {
  local pkg=$1
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null) || return 1
  [ -n "$status" ] && [ "${status:1:1}" != n ]
}

installed_set() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ { print $2 }' | sort
}

apt_quiet() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >>"$work/apt.log" 2>&1 ||
    { tail -30 "$work/apt.log" >&2; fail "apt-get $* (log: $work/apt.log)"; }
}

purge_installed() {
  [ ${#installed_now[@]} -gt 0 ] && [ "$purged" -eq 0 ] || return 0
  purged=1
  apt_quiet purge "${installed_now[@]}"
}

on_exit() {
  stop_started
  purge_installed || true
}

install_debs() {
  # The test purges what it installed: packages already here are someone's,
  # and stay. Checking the packages installed waits for a machine without them.
  local pkg
  for pkg in "${packages[@]}"; do
    if present "$pkg"; then
      echo "SKIP: $pkg is already on this machine and the test would remove it;" \
        "to check the packages installed, purge them first (apt-get purge ${packages[*]})"
      exit "$skip_code"
    fi
  done
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the packages into the machine needs root; run as root to check them installed"
    exit "$skip_code"
  fi
  need_tools apt-get dpkg Xvfb cc cmake pkg-config
  local triplet lib debs=()
  triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  lib=/usr/lib/$triplet
  for pkg in "${packages[@]}"; do debs+=("$(deb_of "$pkg")"); done
  local dir=$work/installed
  rm -rf "$dir" "$work/apt.log"
  mkdir -p "$dir"

  # What the packages bring that is not here yet must be gone after the purge.
  local path new_paths=()
  while read -r path; do
    [ -e "${path%/}" ] || [ -L "${path%/}" ] || new_paths+=("${path%/}")
  done < <(for deb in "${debs[@]}"; do deb_paths "$deb"; done | sort -u)
  local before after
  before=$(installed_set)

  trap on_exit EXIT
  # Whatever apt brings along, these three included, is purged at the end.
  installed_now=("${packages[@]}")
  apt_quiet install --no-install-recommends "${debs[@]}"
  after=$(installed_set)
  mapfile -t installed_now < <(comm -13 <(echo "$before") <(echo "$after"))
  for pkg in "${packages[@]}"; do
    has_line "$(printf '%s\n' "${installed_now[@]}")" "$pkg" || fail "apt-get did not install $pkg"
    [ "$(dpkg-query -W -f='${Version}' "$pkg")" = "$debian_version" ] || fail "$pkg: wrong version"
  done
  local files=()
  for pkg in "${packages[@]}"; do
    while read -r path; do
      [ -d "$path" ] && [ ! -L "$path" ] || files+=("$path")
    done < <(dpkg -L "$pkg")
  done

  # The loader knows the library at once (the ldconfig trigger).
  local cache
  cache=$(ldconfig -p)
  # With /lib a link to /usr/lib, the cache may name either.
  grep -Eq "libwexo\.so\.$soversion .*=> (/usr)?/lib/$triplet/libwexo\.so\.$soversion\$" <<<"$cache" ||
    fail "libwexo.so.$soversion is not in the loader's cache"
  if ! grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    [ "$(man -w tarsel)" = /usr/share/man/man1/tarsel.1.gz ] || fail "man -w tarsel: $(man -w tarsel)"
    [ "$(realpath "$(man -w 3 wexoReshape)")" = /usr/share/man/man3/wexo.3.gz ] ||
      fail "man 3 wexoReshape does not lead to wexo(3)"
    local page warnings
    for page in /usr/share/man/man1/tarsel.1.gz /usr/share/man/man3/wexo.3.gz; do
      warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man -l $page warns:"$'\n'"$warnings"
    done
  else
    echo "note: dpkg leaves out /usr/share/man on this machine; manual pages not checked"
  fi

  # No prefix or search path from the caller may help.
  unset PKG_CONFIG_PATH PKG_CONFIG_LIBDIR CMAKE_PREFIX_PATH LD_LIBRARY_PATH CPATH LIBRARY_PATH
  [ "$(pkg-config --modversion wexo)" = "$version" ] || fail "pkg-config --modversion wexo"
  [ "$(pkg-config --variable=libdir wexo)" = "$lib" ] || fail "pkg-config: libdir is not $lib"
  # The examples built against the packages and tarsel run, as Debian's CI runs them.
  bash "$here/autopkgtest.sh" "$src" "$dir/autopkgtest" || fail "debian/tests (logs: $dir/autopkgtest)"

  purge_installed
  echo "purged: ${installed_now[*]}"
  for pkg in "${installed_now[@]}"; do
    if present "$pkg"; then fail "$pkg is still known to dpkg after the purge"; fi
  done
  local left=()
  for path in "${files[@]}" "${new_paths[@]}"; do
    [ ! -e "$path" ] && [ ! -L "$path" ] || left+=("$path")
  done
  [ ${#left[@]} -eq 0 ] || fail "left after the purge:"$'\n'"$(printf '%s\n' "${left[@]}")"
  cache=$(ldconfig -p)
  if grep -q "libwexo\.so" <<<"$cache"; then fail "libwexo is still in the loader's cache"; fi
  echo "nothing of ${packages[*]} is left (${#files[@]} files checked)"
}

debian_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream_version=${debian_version#*:}
upstream_version=${upstream_version%-*}
[ "$upstream_version" = "$version" ] ||
  fail "debian/changelog is at $debian_version, the project at $version: add a changelog entry"
case $mode in
  build) build_debs ;;
  install) install_debs ;;
  *) fail "unknown mode $mode" ;;
esac
