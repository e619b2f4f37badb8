#!/bin/sh
# pagorn beside GNU "pr -l66" and cat on the same generated document of 2,000,000 lines, each
# writing to a file: wall time as ratios from this run (best of 5 runs each), and pagorn's peak
# memory for two document sizes, which must not grow with the document.
set -eu
build=$(cd "${1:-build-bench}" && pwd)
pagorn="$build/bin/pagorn"
runstat="$build/bench/tools/pagorn_runstat"
[ -x "$pagorn" ] && [ -x "$runstat" ] || { echo "pagorn or pagorn_runstat not built in $build"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # no pagorn.pfd here: the start values apply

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
generate 2000000 >doc.txt
generate 200000 >small.txt

# best COMMAND...: the fastest of 5 runs; sets best_s and best_kb.
best() {
  best_s=""
  best_kb=0
  for _ in 1 2 3 4 5; do
    result=$("$runstat" "$work/out" "$@")
    s=${result%% *}
    rest=${result#* }
    kb=${rest%% *}
    status=${rest#* }
    [ "$status" -eq 0 ] || { echo "$1 failed with status $status"; exit 1; }
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$s
    fi
    if [ "$kb" -gt "$best_kb" ]; then best_kb=$kb; fi
  done
}

best "$pagorn" doc.txt
pagorn_s=$best_s
pagorn_kb=$best_kb
best pr -l66 doc.txt
pr_s=$best_s
best cat doc.txt
cat_s=$best_s
best "$pagorn" small.txt
small_kb=$best_kb

awk -v p="$pagorn_s" -v pr="$pr_s" -v c="$cat_s" -v big="$pagorn_kb" -v small="$small_kb" 'BEGIN {
  printf "%-44s %10s %10s %8s %6s\n", "figure (2,000,000 lines, wall time)", "pagorn", "peer", "ratio", "goal"
  row("pagorn vs pr -l66", p, pr, 0.25)
  row("pagorn vs cat", p, c, 3.00)
  printf "%-44s %8d KiB\n", "pagorn peak memory, 200,000 lines", small
  printf "%-44s %8d KiB  (%.2f x the smaller document)\n", "pagorn peak memory, 2,000,000 lines", big, big / small
}
function row(name, a, b, goal,   r) {
  r = a / b
  printf "%-44s %9.3fs %9.3fs %8.2f %6.2f %s\n", name, a, b, r, goal, r <= goal ? "ok" : "OVER"
}'
