#!/usr/bin/env bash
# Sets up a Debian 12 machine for Kvendo and builds it.
#   tools/kvendo.sh run    install what is missing, build, start the program
#   tools/kvendo.sh test   install what is missing, build, run the whole test
#                          suite, build the package, install it, try it and
#                          remove it again, then run the suite again with
#                          address and undefined-behaviour sanitizers
#   tools/kvendo.sh package  install what is missing and build the Debian
#                          package in build-release
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local missing=()
  while read -r pkg; do
    [ -z "$pkg" ] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' tools/packages.txt)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local dir=$1 generator=$2; shift 2
  # A build folder keeps the generator it was made with.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G "$generator" "$@" >/dev/null
  # With Ninja, CMake 3.25's automoc can miss headers added to a library
  # since the last build (link errors for vtables of new classes). Making
  # it scan again costs a second; moc itself only reruns where needed.
  find "$dir" -path '*_autogen/timestamp' -delete
  cmake --build "$dir" -j "$(nproc)"
}

run_tests() {
  local dir=$1
  # Tests bring their own private home; XDG_RUNTIME_DIR only keeps Qt quiet.
  XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)} ctest --test-dir "$dir" --output-on-failure -j 2
}

# Builds the Debian package from a Release build; prints its path.
package() {
  # Debian's hardening flags (stack protector, fortified functions, read-only
  # relocations bound at start); debug information is not kept.
  local flags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get)
  build build-release Ninja -DCMAKE_BUILD_TYPE=Release -DKVENDO_BUILD_TESTS=OFF -DKVENDO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$("${flags[@]}" CPPFLAGS) $("${flags[@]}" CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$("${flags[@]}" LDFLAGS)" >&2
  rm -f build-release/kvendo_*.deb
  (cd build-release && cpack -G DEB >&2)
  ls build-release/kvendo_*_"$(dpkg --print-architecture)".deb
}

fail() { echo "package test: $*" >&2; return 1; }

# What a new user does with the installed commands, in the private home
# $1 with the runtime folder $2.
use_installed_package() {
  local home=$1 runtime=$2 out folder
  local run=(env HOME="$home" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$home/.config"
             XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen)
  cd "$home" || return 1
  "${run[@]}" /usr/bin/kvendo-tool --version || fail "kvendo-tool does not start" || return 1
  out=$("${run[@]}" /usr/bin/kvendo-tool new-book --type Oma --name Anna) || fail "new-book failed" || return 1
  folder=${out#folder: }
  [[ $folder == "$home/Documents/Kvendo/Books/"* && -f $folder/content.xml ]] || fail "no book made: $out" || return 1
  "${run[@]}" /usr/bin/kvendo-tool render "$folder" "$home/book.pdf" || fail "render failed" || return 1
  # The book typeface comes from the installed program folder.
  pdffonts "$home/book.pdf" | grep -q CharisSIL || fail "the PDF lacks the book typeface" || return 1
  # The welcome window of a first start waits for a click; the main window
  # is what is looked for here.
  printf '[Main]\nWelcomeDone=1\n' >"$home/Documents/Kvendo/settings.ini"
  "${run[@]}" KVENDO_REPORT_SHOWN=1 /usr/bin/kvendo >"$home/kvendo.out" 2>"$home/kvendo.err" &
  local pid=$! waited=0
  until grep -qx shown "$home/kvendo.out"; do
    if ! kill -0 "$pid" 2>/dev/null || [ $waited -ge 120 ]; then
      kill "$pid" 2>/dev/null
      cat "$home/kvendo.err" >&2
      fail "kvendo did not show its main window"
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
  # Ended as at a shutdown: it saves and writes its settings.
  kill -TERM "$pid"
  wait "$pid" || fail "kvendo did not end cleanly when asked to stop" || return 1
  # The settings file keeps the Windows line ends it always had.
  tr -d '\r' <"$home/Documents/Kvendo/settings.ini" | grep -qxF "LastBookPath=$folder" || fail "no settings written" || return 1
}

# Installs the package as a user would, uses it in a private home and
# removes it again: nothing may be written into the installed program
# folder, and nothing of the package may stay behind.
smoke_test_package() {
  local deb=$1 home runtime files rc=0
  if dpkg-query -W -f='${Status}' kvendo 2>/dev/null | grep -q 'install ok installed'; then
    echo "Note: the installed kvendo package is replaced by this build and removed after the test." >&2
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall --no-install-recommends "$PWD/$deb" >/dev/null
  files=$(mktemp)
  dpkg-query -L kvendo | sort >"$files"
  home=$(mktemp -d)
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  # A desktop user's home has its documents folder.
  mkdir -p "$home/Documents"
  (use_installed_package "$home" "$runtime") || rc=1
  local extra
  extra=$(find /usr/lib/kvendo | sort | comm -23 - "$files")
  [ -z "$extra" ] || fail "written into the program folder: $extra" || rc=1
  rm -rf "$home" "$runtime"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvendo >/dev/null
  local left=()
  while read -r f; do
    # Shared folders such as /usr/share/man stay.
    if [ -L "$f" ] || { [ -e "$f" ] && [ ! -d "$f" ]; }; then left+=("$f"); fi
  done <"$files"
  [ ! -e /usr/lib/kvendo ] || left+=(/usr/lib/kvendo)
  rm -f "$files"
  [ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}" || rc=1
  [ $rc -ne 0 ] || echo "Package test passed: installed, used and removed." >&2
  return $rc
}

case "${1:-}" in
  run)
    install_packages
    build build Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec build/bin/kvendo
    ;;
  test)
    install_packages
    build build Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build
    deb=$(package)
    smoke_test_package "$deb"
    # The second build uses CMake's default generator, so a plain
    # "cmake -S . -B build && cmake --build build" keeps working.
    build build-sanitize "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DKVENDO_SANITIZE=ON -DKVENDO_BUILD_BENCH=OFF
    run_tests build-sanitize
    ;;
  package)
    install_packages
    package
    ;;
  *)
    echo "usage: tools/kvendo.sh run|test|package" >&2
    exit 2
    ;;
esac
