#!/bin/sh
# Compiles each public header on its own as C++17, C++20 and C++23 with g++ and clang, warnings
# as errors, as a project that uses the library as a dependency would include it.
# Usage: check_headers.sh INCLUDE_DIR... -- HEADER...  (headers as written in an #include)
set -u
includes=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  includes="$includes -I$1"
  shift
done
[ $# -gt 0 ] && shift
status=0
for compiler in g++ clang++; do
  command -v "$compiler" >/dev/null || { echo "no $compiler" >&2; exit 1; }
  for standard in c++17 c++20 c++23; do
    # Older compilers know the 2023 standard by its draft name.
    flag=$standard
    if ! echo "" | "$compiler" -std="$flag" -x c++ -fsyntax-only - 2>/dev/null; then flag=c++2b; fi
    for header in "$@"; do
      # shellcheck disable=SC2086
      if ! printf '#include <%s>\n' "$header" |
        "$compiler" -std="$flag" -Wall -Wextra -pedantic -Werror $includes -x c++ -fsyntax-only -; then
        echo "FAILED: $compiler -std=$flag: $header" >&2
        status=1
      fi
    done
  done
done
exit $status
