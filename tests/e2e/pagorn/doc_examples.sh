#!/bin/sh
# Runs every example of the manual pages and of the README's pagorn and dovrin sections, and
# compares what each command prints with what the text shows below it.
#
#   doc_examples.sh BINDIR FILE...
#
# An example is a block of lines that begins with "$ " commands: in a manual page a .nf/.fi
# block, in the README an indented block. The lines after a command, up to the next one, are
# what the command prints on the terminal (both streams). Every block runs in an empty folder
# of its own, with the programs of BINDIR first on the PATH. Blanks at the end of a line are
# invisible in the text and not compared.
set -u
bindir=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PATH="$bindir:$PATH"
LC_ALL=C
export PATH LC_ALL

# extract FILE: writes the blocks of FILE as $work/blocks/NNN, text as the reader sees it.
extract() {
  case "$1" in
  *.md)
    # Indented blocks in the "## pagorn" and "## dovrin" sections.
    awk -v dir="$work/blocks" -v name="$(basename "$1")" '
      /^## / { section = ($2 == "pagorn" || $2 == "dovrin"); inblock = 0; next }
      !section { next }
      /^    / { if (!inblock) { n++; inblock = 1; file = sprintf("%s/%s-%03d", dir, name, n) }
                print substr($0, 5) > file; next }
      /^$/ { if (inblock) print "" > file; next }
      { inblock = 0 }' "$1"
    ;;
  *)
    # .nf/.fi blocks, with the roff escapes the pages use undone.
    awk -v dir="$work/blocks" -v name="$(basename "$1")" '
      /^\.nf/ { n++; inblock = 1; file = sprintf("%s/%s-%03d", dir, name, n); next }
      /^\.fi/ { inblock = 0; next }
      inblock { print > file }' "$1"
    for f in "$work/blocks/$(basename "$1")"-*; do
      [ -f "$f" ] || continue
      sed -e 's/\\e/\x01/g' -e 's/\\-/-/g' -e 's/\\&//g' -e "s/\\\\(aq/'/g" -e 's/\x01/\\/g' \
        "$f" >"$f.tmp" && mv "$f.tmp" "$f"
    done
    ;;
  esac
}

mkdir "$work/blocks"
for file; do extract "$file"; done

failures=0
examples=0
for block in "$work/blocks"/*; do
  grep -q '^\$ ' "$block" || continue # a picture of output, not an example
  dir="$work/run-$(basename "$block")"
  mkdir "$dir"
  # Split the block into commands and what each shows: cmd.N and want.N.
  awk -v dir="$dir" '
    /^\$ / { n++; print substr($0, 3) > (dir "/cmd." n); printf "" > (dir "/want." n); next }
    n { print > (dir "/want." n) }' "$block"
  i=1
  while [ -f "$dir/cmd.$i" ]; do
    examples=$((examples + 1))
    (cd "$dir" && timeout 20 sh -c "$(cat "cmd.$i")" >"got.$i" 2>&1)
    # Trailing empty lines of a block are spacing, not output.
    sed -e 's/[[:space:]]*$//' "$dir/want.$i" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$dir/w"
    sed -e 's/[[:space:]]*$//' "$dir/got.$i" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$dir/g"
    if ! cmp -s "$dir/w" "$dir/g"; then
      printf 'FAIL: %s: $ %s\n' "$(basename "$block")" "$(cat "$dir/cmd.$i")"
      diff "$dir/w" "$dir/g" | sed 's/^/    /'
      failures=$((failures + 1))
    fi
    i=$((i + 1))
  done
done

[ "$examples" -gt 0 ] || { echo "FAIL: no examples found"; exit 1; }
[ "$failures" -eq 0 ] && echo "doc examples: all $examples commands show what the text says"
exit "$failures"
