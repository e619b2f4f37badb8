#!/bin/sh
# Installs the build into a plain temporary prefix, moves the prefix elsewhere (an install must
# not depend on its place), and uses it from outside the source tree as a user's project would:
# the programs and their manual pages (tests/manual checks the library's); the shared libraries and their sonames; the README's CMake and
# pkg-config lines as written, on the examples; a C99 program built through the static
# pkg-config module, without unwind tables, that meets the end of input; a C++17 program through
# find_package, on the shared and on the static libraries; and a C++20 project that takes in the
# source tree with add_subdirectory.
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
for page in scrtest.1 pagorn.1 dovrin.1; do
  test -f "$prefix/share/man/man1/$page" || fail "not installed: $page"
done

for library in screen vpc terminal; do
  test -f "$prefix/lib/libzentrel-$library.a" || fail "no static libzentrel-$library"
  soname=$(objdump -p "$prefix/lib/libzentrel-$library.so" | awk '$1 == "SONAME" { print $2 }')
  [ "$soname" = "libzentrel-$library.so.1" ] || fail "libzentrel-$library.so: soname '$soname'"
  test -f "$prefix/lib/$soname" || fail "not installed: $soname"
done
needs_zentrel() {  # program: whether it loads a Zentrel shared library
  objdump -p "$1" | grep -q 'NEEDED *libzentrel-'
}
export LD_LIBRARY_PATH="$prefix/lib"
check_headless() {  # program: the C example's cell
  [ "$("$1")" = "A 07" ] || fail "$1: the headless example gave another cell"
}
check_needs_terminal() {  # program, name
  status=0
  message=$(setsid -w "$1" </dev/null 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] && [ "$message" = "$2: needs a terminal" ] ||
    fail "$2 without a terminal: status $status, '$message'"
}

# The README's pkg-config lines, as written: the first on the headless example, the second on
# the one in the terminal.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
c_flags="-std=c99 -Wall -Wextra -pedantic -Werror"
readme_lines() {  # pattern
  sed -n "s/^    \($1\)/\1/p" "$source_dir/README.md"
}
examples="c_headless c_box"
readme_lines 'cc app.c .*' >"$work/cc_lines"
[ "$(wc -l <"$work/cc_lines")" -eq 2 ] || fail "the README's pkg-config lines"
for example in $examples; do
  line=$(sed -n 1p "$work/cc_lines")
  sed -i 1d "$work/cc_lines"
  cp "$source_dir/examples/$example.c" "$work/app.c"
  # shellcheck disable=SC2086
  (cd "$work" && eval "$line $c_flags $user_flags -o $example") || fail "$line"
  needs_zentrel "$work/$example" || fail "$line: not linked with the shared libraries"
done
check_headless "$work/c_headless"
check_needs_terminal "$work/c_box" c_box

# shellcheck disable=SC2046,SC2086
cc $c_flags -fno-unwind-tables -fno-asynchronous-unwind-tables $user_flags \
  -o "$work/end_of_input" "$here/end_of_input.c" $(pkg-config --cflags --libs zentrel-screen-static)
! needs_zentrel "$work/end_of_input" || fail "the static module links a shared library"
output=$("$work/end_of_input") || fail "C program at the end of input: status $?, '$output'"
[ "$output" = "ok" ] || fail "C program at the end of input: '$output'"

# The README's CMake lines, as written, each in a project of its own on the same examples.
cmake_user() {  # name, source folder, settings...
  name=$1
  folder=$2
  shift 2
  cmake -S "$folder" -B "$work/$name" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$user_flags" -DCMAKE_CXX_FLAGS="$user_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$user_flags" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" >>"$work/$name.log" 2>&1 || {
    cat "$work/$name.log" >&2
    fail "$name does not build"
  }
}
find_line=$(readme_lines 'find_package(Zentrel.*')
readme_lines 'target_link_libraries(app .*' >"$work/link_lines"
[ -n "$find_line" ] && [ "$(wc -l <"$work/link_lines")" -eq 2 ] || fail "the README's CMake lines"
for example in $examples; do
  mkdir "$work/cmake_$example"
  cp "$source_dir/examples/$example.c" "$work/cmake_$example/app.c"
  {
    echo "cmake_minimum_required(VERSION 3.20)"
    echo "project(readme_$example LANGUAGES C CXX)"
    echo "$find_line"
    echo "add_executable(app app.c)"
    sed -n 1p "$work/link_lines"
  } >"$work/cmake_$example/CMakeLists.txt"
  sed -i 1d "$work/link_lines"
  cmake_user "readme_$example" "$work/cmake_$example"
done
check_headless "$work/readme_c_headless/app"
check_needs_terminal "$work/readme_c_box/app" c_box

# C++17 through find_package, on the shared libraries and, on request, the static ones.
cmake_user cxx17 "$here/cxx17"
needs_zentrel "$work/cxx17/cxx17_user" || fail "find_package gave the static libraries"
cmake_user cxx17_static "$here/cxx17" -DZentrel_USE_STATIC_LIBS=ON
! needs_zentrel "$work/cxx17_static/cxx17_user" || fail "the static libraries were not taken"
for program in "$work/cxx17/cxx17_user" "$work/cxx17_static/cxx17_user"; do
  output=$(env -u LD_LIBRARY_PATH "$program") || fail "C++17 program: '$output'"
  [ "$output" = "cxx17 ok" ] || fail "C++17 program: '$output'"
done

cmake_user hello_box "$source_dir/examples/hello_box"
check_needs_terminal "$work/hello_box/hello_box" hello_box

# C++20 with the source tree inside the project: the libraries are built, and no program of
# Zentrel's.
cmake -S "$here/subproject" -B "$work/subproject" -G Ninja -DZENTREL_SOURCE_DIR="$source_dir" \
  -DCMAKE_CXX_FLAGS="$user_flags" -DCMAKE_C_FLAGS="$user_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$user_flags" >"$work/subproject.log" 2>&1 &&
  cmake --build "$work/subproject" >>"$work/subproject.log" 2>&1 || {
  cat "$work/subproject.log" >&2
  fail "the subproject does not build"
}
[ "$(env -u LD_LIBRARY_PATH "$work/subproject/subproject_user")" = "sub" ] || fail "subproject program"
# The parent sets no build type: the library is optimised all the same.
ninja -C "$work/subproject" -t commands subproject_user | grep 'screenlib/src/fill\.cpp' |
  grep -q -- ' -O2' || fail "the subproject's screen library is not optimised"
echo "install ok"
