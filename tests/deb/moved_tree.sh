#!/bin/sh
# The library packages in build-deb/ (make deb) unpacked into a folder of their own and moved
# elsewhere, as a user without root keeps them: a C99 program through each pkg-config module
# and a C++17 program through find_package, built against the moved tree; each runs with the
# tree's library folder in LD_LIBRARY_PATH, the libraries finding one another beside them.
set -eu
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for package in libzentrel-screen1 libzentrel-vpc1 libzentrel-terminal1 libzentrel-dev; do
  deb=$(ls build-deb/${package}_*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] || fail "no $package package in build-deb/ (make deb)"
  dpkg-deb -x "$deb" "$work/unpacked"
done
mv "$work/unpacked" "$work/moved"
libdir=$(dirname "$(ls "$work"/moved/usr/lib/*/libzentrel-screen.so.1)")
unset CMAKE_PREFIX_PATH LD_LIBRARY_PATH
export PKG_CONFIG_PATH="$libdir/pkgconfig"
flags="-std=c99 -Wall -Wextra -pedantic -Werror"

# shellcheck disable=SC2046,SC2086
cc $flags -o "$work/end_of_input" tests/install/end_of_input.c \
  $(pkg-config --cflags --libs zentrel-screen) || fail "C99 through zentrel-screen"
[ "$(LD_LIBRARY_PATH="$libdir" "$work/end_of_input")" = "ok" ] || fail "the headless C99 program"
# shellcheck disable=SC2046,SC2086
cc $flags -o "$work/c_box" examples/c_box.c $(pkg-config --cflags --libs zentrel) ||
  fail "C99 through zentrel"
status=0
message=$(LD_LIBRARY_PATH="$libdir" setsid -w "$work/c_box" </dev/null 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$message" = "c_box: needs a terminal" ] ||
  fail "the terminal program: status $status, '$message'"

cmake -S tests/install/cxx17 -B "$work/cxx17" -G Ninja -DCMAKE_PREFIX_PATH="$work/moved/usr" \
  >"$work/cxx17.log" 2>&1 && cmake --build "$work/cxx17" >>"$work/cxx17.log" 2>&1 || {
  cat "$work/cxx17.log" >&2
  fail "C++17 through find_package"
}
[ "$(LD_LIBRARY_PATH="$libdir" "$work/cxx17/cxx17_user")" = "cxx17 ok" ] || fail "C++17 program"
echo "moved tree ok"
