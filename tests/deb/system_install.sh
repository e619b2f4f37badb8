#!/bin/sh
# The Debian packages in build-deb/ (make deb) on this system, as a user gets them: installed with
# dpkg -i; a C99 program through pkg-config, a C++17 program through find_package and a headless
# one that links Zentrel::screenlib alone, each built against /usr with no path of ours; the
# programs and a routine's manual page found; then the packages removed again. Needs root.
set -eu
cd "$(dirname "$0")/../.."
here=tests/deb
work=$(mktemp -d)
packages="zentrel libzentrel-dev libzentrel-terminal1 libzentrel-screen1 libzentrel-vpc1"
remove() {
  # shellcheck disable=SC2086
  dpkg -r $packages >/dev/null
}
trap 'remove 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

dpkg -i build-deb/libzentrel-screen1_*.deb build-deb/libzentrel-vpc1_*.deb \
  build-deb/libzentrel-terminal1_*.deb build-deb/libzentrel-dev_*.deb build-deb/zentrel_*.deb \
  >"$work/dpkg.log" 2>&1 || {
  cat "$work/dpkg.log" >&2
  fail "the packages do not install"
}
unset PKG_CONFIG_PATH CMAKE_PREFIX_PATH LD_LIBRARY_PATH

# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/end_of_input" tests/install/end_of_input.c \
  $(pkg-config --cflags --libs zentrel-screen) || fail "C99 through pkg-config"
[ "$("$work/end_of_input")" = "ok" ] || fail "C99 program"

build() {  # name, source folder
  cmake -S "$2" -B "$work/$1" -G Ninja >"$work/$1.log" 2>&1 &&
    cmake --build "$work/$1" >>"$work/$1.log" 2>&1 || {
    cat "$work/$1.log" >&2
    fail "$1 does not build against the packages"
  }
}
build cxx17 tests/install/cxx17
[ "$("$work/cxx17/cxx17_user")" = "cxx17 ok" ] || fail "C++17 program"
build headless "$here/headless"
[ "$("$work/headless/c_headless")" = "A 07" ] || fail "headless program"

for program in scrtest pagorn dovrin; do
  [ "$(command -v $program)" = "/usr/bin/$program" ] || fail "$program is not on the PATH"
done
man -w 3 EditSt >/dev/null 2>&1 || fail "man 3 EditSt finds no page"

remove || fail "the packages do not remove"
! dpkg -s libzentrel-screen1 >/dev/null 2>&1 || fail "libzentrel-screen1 is still installed"
! test -e /usr/include/zentrel || fail "the headers are still installed"
echo "packages ok"
