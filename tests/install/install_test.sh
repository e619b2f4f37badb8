#!/bin/sh
# Installs the build into a plain temporary prefix, moves the prefix elsewhere (an install must
# not depend on its place), and uses it from outside the source tree as a user's project would:
# the programs and manual pages; a C99 program built through pkg-config alone, without unwind
# tables, that meets the end of input; a C++17 program through find_package; the C++ and C
# examples; and a C++20 project that takes in the source tree with add_subdirectory.
set -eu
build=$1
source_dir=$2
user_flags=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/prefix"
prefix="$work/prefix"
if grep -rqF "$work/installed" "$prefix/lib" "$prefix/include"; then
  fail "an installed file names the prefix it was installed to"
fi

for program in scrtest pagorn dovrin; do
  test -x "$prefix/bin/$program" || fail "not installed: $program"
done
for page in "$prefix"/share/man/man1/scrtest.1 "$prefix"/share/man/man1/pagorn.1 \
  "$prefix"/share/man/man1/dovrin.1 "$prefix"/share/man/man3/zentrel.3 \
  "$prefix"/share/man/man3/*.3; do
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "manual page does not render: $page"
done

# C through pkg-config alone: no sysroot, no extra paths.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
c_flags="-std=c99 -Wall -Wextra -pedantic -Werror -fno-unwind-tables -fno-asynchronous-unwind-tables"
# shellcheck disable=SC2046,SC2086
cc $c_flags $user_flags -o "$work/end_of_input" "$here/end_of_input.c" \
  $(pkg-config --cflags --libs zentrel)
output=$("$work/end_of_input") || fail "C program at the end of input: status $?, '$output'"
[ "$output" = "ok" ] || fail "C program at the end of input: '$output'"

# shellcheck disable=SC2046,SC2086
cc $c_flags $user_flags -o "$work/c_headless" "$source_dir/examples/c_headless.c" \
  $(pkg-config --cflags --libs zentrel)
[ "$("$work/c_headless")" = "A 07" ] || fail "C example gave another cell"
# shellcheck disable=SC2046,SC2086
cc $c_flags $user_flags -o "$work/c_box" "$source_dir/examples/c_box.c" \
  $(pkg-config --cflags --libs zentrel)
status=0
message=$(setsid -w "$work/c_box" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$message" = "c_box: needs a terminal" ] ||
  fail "C terminal example: status $status, '$message'"

# C++ through find_package: a C++17 unit test, and the C++ example.
cmake_user() {  # name, source folder
  cmake -S "$2" -B "$work/$1" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$user_flags" -DCMAKE_EXE_LINKER_FLAGS="$user_flags" >"$work/$1.log" 2>&1 &&
    cmake --build "$work/$1" >>"$work/$1.log" 2>&1 || {
    cat "$work/$1.log" >&2
    fail "$1 does not build"
  }
}
cmake_user cxx17 "$here/cxx17"
output=$("$work/cxx17/cxx17_user") || fail "C++17 program: '$output'"
[ "$output" = "cxx17 ok" ] || fail "C++17 program: '$output'"

cmake_user hello_box "$source_dir/examples/hello_box"
status=0
message=$(setsid -w "$work/hello_box/hello_box" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$message" = "hello_box: needs a terminal" ] ||
  fail "example: status $status, '$message'"

# C++20 with the source tree inside the project; only the user's program is built.
cmake -S "$here/subproject" -B "$work/subproject" -G Ninja -DZENTREL_SOURCE_DIR="$source_dir" \
  -DCMAKE_CXX_FLAGS="$user_flags" -DCMAKE_C_FLAGS="$user_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$user_flags" >"$work/subproject.log" 2>&1 &&
  cmake --build "$work/subproject" --target subproject_user >>"$work/subproject.log" 2>&1 || {
  cat "$work/subproject.log" >&2
  fail "the subproject does not build"
}
[ "$("$work/subproject/subproject_user")" = "sub" ] || fail "subproject program"
echo "install ok"
