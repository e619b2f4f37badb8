#!/bin/sh
# pagorn beside cat, "pr -l66" and the plainest loop that does its work on a plain document
# (plain_lines.cpp) on the same generated document of 2,000,000 lines, its CR LF copy beside the
# LF one; UTF-8 mode on wide and accented text whose every line is cut beside the plainest loops
# that do that work by the widths a C program finds (width_lines.cpp: the C library's
# mbrtowc and wcwidth, and utf8proc's own calls), and beside byte mode on the ASCII document;
# every run writes to /dev/null. Each figure is the median of paired
# ratios: the two commands of a pair run one after the other, in alternating order, so a drift
# of the machine's speed touches both. pagorn's peak memory for two document sizes shows that it
# does not grow with the document.
set -eu
build=$(cd "${1:-build-bench}" && pwd)
pagorn="$build/bin/pagorn"
runstat="$build/bench/tools/pagorn_runstat"
plain="$build/bench/tools/pagorn_plain_lines"
width="$build/bench/tools/pagorn_width_lines"
pairs=${PAGORN_BENCH_PAIRS:-11}
[ -x "$pagorn" ] && [ -x "$runstat" ] && [ -x "$plain" ] && [ -x "$width" ] ||
  { echo "pagorn or its bench tools not built in $build"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" # no pagorn.pfd here: the start values apply
# Every program counts bytes, the way the formatter prints ASCII in any locale.
LC_ALL=C
export LC_ALL

# Lines of 0 to 11 words and a number, about 42 characters on average.
generate() {
  awk -v lines="$1" 'BEGIN {
    srand(7)
    n = split("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor " \
              "incididunt ut labore et dolore magna aliqua", word, " ")
    for (i = 1; i <= lines; i++) {
      line = ""
      k = int(rand() * 12)
      for (j = 0; j < k; j++) line = line word[int(rand() * n) + 1] " "
      print line i
    }
  }'
}
# Lines of 14 to 29 words of wide and accented text, longer than the 75 columns of a page.
generate_wide() {
  awk -v lines="$1" 'BEGIN {
    srand(11)
    n = split("größe naïve café déjà 日本語 中文字 한국어 ελληνικά привет über señor façade " \
              "東京 ça Ångström e\314\201te", word, " ")
    for (i = 1; i <= lines; i++) {
      line = ""
      k = 14 + int(rand() * 16)
      for (j = 0; j < k; j++) line = line word[int(rand() * n) + 1] " "
      print line i
    }
  }'
}
generate 2000000 >doc.txt
generate_wide 400000 >wide.txt
generate 200000 >small.txt
sed 's/$/\r/' doc.txt >crlf.txt

# run COMMAND...: one run to /dev/null; sets run_s and run_kb.
run() {
  result=$("$runstat" /dev/null "$@")
  run_s=${result%% *}
  rest=${result#* }
  run_kb=${rest%% *}
  status=${rest#* }
  [ "$status" -eq 0 ] || { echo "$1 failed with status $status"; exit 1; }
}

# paired NAME GOAL "A..." "B...": the median of A/B over the pairs, with A's and B's median times;
# GOAL "-" shows the figure without one.
paired() {
  name=$1 goal=$2 a=$3 b=$4
  : >ratios
  : >a_times
  : >b_times
  i=0
  while [ $i -lt "$pairs" ]; do
    # shellcheck disable=SC2086
    if [ $((i % 2)) -eq 0 ]; then
      run $a; as=$run_s
      run $b; bs=$run_s
    else
      run $b; bs=$run_s
      run $a; as=$run_s
    fi
    echo "$as" >>a_times
    echo "$bs" >>b_times
    awk -v a="$as" -v b="$bs" 'BEGIN { printf "%.4f\n", a / b }' >>ratios
    i=$((i + 1))
  done
  ratio=$(sort -n ratios | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  as=$(sort -n a_times | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  bs=$(sort -n b_times | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -v n="$name" -v a="$as" -v b="$bs" -v r="$ratio" -v g="$goal" 'BEGIN {
    if (g == "-") printf "%-40s %9.3fs %9.3fs %8.2f %6s\n", n, a, b, r, g
    else printf "%-40s %9.3fs %9.3fs %8.2f %6.2f %s\n", n, a, b, r, g, r <= g ? "ok" : "OVER"
  }'
}

printf '%-40s %10s %10s %8s %6s\n' "figure (to /dev/null)" "pagorn" "peer" "ratio" "goal"
paired "pagorn vs cat" 2.50 "$pagorn doc.txt" "cat doc.txt"
paired "pagorn vs pr -l66" 0.25 "$pagorn doc.txt" "pr -l66 doc.txt"
paired "pagorn vs plain memchr/memcpy loop" - "$pagorn doc.txt" "$plain doc.txt"
paired "pagorn CR LF input vs LF input" 1.25 "$pagorn crlf.txt" "$pagorn doc.txt"
paired "UTF-8, lines cut, vs mbrtowc+wcwidth" 1.00 \
  "$pagorn --utf8 wide.txt" "$width --wcwidth wide.txt"
paired "UTF-8, lines cut, vs utf8proc calls" 1.00 \
  "$pagorn --utf8 wide.txt" "$width --utf8proc wide.txt"
paired "UTF-8 vs byte mode, ASCII document" 1.10 \
  "$pagorn --utf8 doc.txt" "$pagorn --bytes doc.txt"

run "$pagorn" small.txt
small_kb=$run_kb
run "$pagorn" doc.txt
big_kb=$run_kb
# A peak moves by a few hundred KiB from run to run whatever the document; a tenfold document
# that grew the memory would add megabytes.
awk -v small="$small_kb" -v big="$big_kb" 'BEGIN {
  constant = big / small <= 1.05 || big - small <= 512
  printf "%-40s %8d KiB %8d KiB %8.2f %6.2f %s  (2,000,000 vs 200,000 lines; or within 512 KiB)\n",
         "pagorn peak memory", big, small, big / small, 1.05, constant ? "ok" : "OVER"
}'
