#!/bin/sh
# Every public header compiles on its own, without a warning, as C++17, C++20 and C++23 and, when
# it offers a C interface, as C99, under g++, clang++, gcc and clang.
# Usage: check_headers.sh <source dir> [header still needing C++20...]
set -u
source_dir=$1
shift
needs_cxx20=" $* "
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flags="-Wall -Wextra -pedantic -Werror -fsyntax-only"
includes="-I$source_dir/screenlib/include -I$source_dir/vpc/include -I$source_dir/terminal/include"
failures=0
checked=0

check() {  # compiler, standard, language, header
  printf '#include <%s>\n' "$4" >"$work/one.$3"
  # shellcheck disable=SC2086
  if ! "$1" -std="$2" $flags $includes -c "$work/one.$3" -o /dev/null 2>"$work/errors"; then
    echo "FAIL: $4 with $1 -std=$2"
    sed 's/^/  | /' "$work/errors" | head -20
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
}

headers=$(cd "$source_dir" && ls screenlib/include/zentrel/*/*.h vpc/include/zentrel/*/*.h \
  terminal/include/zentrel/*/*.h | sed 's|^[a-z]*/include/||')
for header in $headers; do
  file=$(ls "$source_dir"/*/include/"$header")
  for compiler in g++ clang++; do
    command -v $compiler >/dev/null 2>&1 || continue
    for standard in c++17 c++20 c++2b; do
      case "$standard $needs_cxx20" in c++17*" $header "*) continue ;; esac
      check $compiler $standard cpp "$header"
    done
  done
  grep -q 'extern "C"' "$file" || continue
  for compiler in gcc clang; do
    command -v $compiler >/dev/null 2>&1 || continue
    check $compiler c99 c "$header"
  done
done
echo "$checked header compilations, $failures failed"
[ "$failures" -eq 0 ]
