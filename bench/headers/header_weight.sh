#!/bin/sh
# What the umbrella header costs a C++ user: a one-line C++20 program that includes
# <zentrel/screenlib/screenlib.h> beside one that includes <ncurses.h>, each compiled to an
# object file by g++ as a build does. The figure is the median of paired ratios: the two
# compilations of a pair run one after the other, in alternating order.
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${HEADER_BENCH_PAIRS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '#include <zentrel/screenlib/screenlib.h>' >"$work/umbrella.cpp"
echo '#include <ncurses.h>' >"$work/ncurses.cpp"

# seconds SOURCE: one compilation's wall time.
seconds() {
  start=$(date +%s.%N)
  g++ -std=c++20 -I"$source_dir/screenlib/include" -c "$1" -o "$work/out.o"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}

median() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

: >"$work/ratios"
: >"$work/a"
: >"$work/b"
i=0
while [ $i -lt "$pairs" ]; do
  if [ $((i % 2)) -eq 0 ]; then
    a=$(seconds "$work/umbrella.cpp")
    b=$(seconds "$work/ncurses.cpp")
  else
    b=$(seconds "$work/ncurses.cpp")
    a=$(seconds "$work/umbrella.cpp")
  fi
  echo "$a" >>"$work/a"
  echo "$b" >>"$work/b"
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratios"
  i=$((i + 1))
done
printf '%-40s %10s %10s %8s %6s\n' "figure (g++ -std=c++20 -c)" "zentrel" "peer" "ratio" "limit"
awk -v a="$(median "$work/a")" -v b="$(median "$work/b")" -v r="$(median "$work/ratios")" 'BEGIN {
  printf "%-40s %9.3fs %9.3fs %8.2f %6.2f %s\n", "screenlib.h vs ncurses.h, one-line user", a, b,
         r, 3.0, r <= 3.0 ? "ok" : "OVER"
}'
