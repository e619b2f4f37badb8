#!/bin/sh
# Installs the build into a scratch DESTDIR and uses it from outside the source tree: the
# example program through find_package(Zentrel), a C program through pkg-config, the manual
# pages through man -l.
set -eu
build=$1
source_dir=$2
user_flags=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

DESTDIR="$work/root" cmake --install "$build" --prefix /usr/local >/dev/null
prefix="$work/root/usr/local"

for program in scrtest pagorn dovrin; do
  test -x "$prefix/bin/$program" || { echo "not installed: $program" >&2; exit 1; }
  page="$prefix/share/man/man1/$program.1"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" ||
    { echo "manual page does not render: $page" >&2; exit 1; }
done

# The C++ example, built against the installed package only.
cmake -S "$source_dir/examples/hello_box" -B "$work/hello_box" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$user_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$user_flags" >/dev/null
cmake --build "$work/hello_box" >/dev/null
# Without a terminal it says so and ends with status 1: it links and starts.
status=0
message=$(setsid -w "$work/hello_box/hello_box" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$message" = "hello_box: needs a terminal" ] ||
  { echo "example: status $status, '$message'" >&2; exit 1; }

# The C example through pkg-config, on the headless virtual PC.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$work/root"
# shellcheck disable=SC2046,SC2086
cc -std=c99 -Wall -Wpedantic $user_flags -o "$work/c_headless" "$source_dir/examples/c_headless.c" \
  $(pkg-config --cflags --libs zentrel)
[ "$("$work/c_headless")" = "A 07" ] || { echo "C example gave another cell" >&2; exit 1; }
# shellcheck disable=SC2046,SC2086
cc -std=c99 -Wall -Wpedantic $user_flags -o "$work/c_box" "$source_dir/examples/c_box.c" \
  $(pkg-config --cflags --libs zentrel)
status=0
message=$(setsid -w "$work/c_box" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$message" = "c_box: needs a terminal" ] ||
  { echo "C terminal example: status $status, '$message'" >&2; exit 1; }
echo "install ok"
