#!/usr/bin/env bash
# Sets up a Debian 12 machine for Kvendo and builds it.
#   tools/kvendo.sh run    install what is missing, build, start the program
#   tools/kvendo.sh test   install what is missing, build, run the whole test
#                          suite, then again with address and undefined-
#                          behaviour sanitizers
set -euo pipefail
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
    # The second build uses CMake's default generator, so a plain
    # "cmake -S . -B build && cmake --build build" keeps working.
    build build-sanitize "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DKVENDO_SANITIZE=ON -DKVENDO_BUILD_BENCH=OFF
    run_tests build-sanitize
    ;;
  *)
    echo "usage: tools/kvendo.sh run|test" >&2
    exit 2
    ;;
esac
