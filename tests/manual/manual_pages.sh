#!/bin/sh
# The manual pages as a user meets them once installed: every page renders; every routine and
# variable the shared libraries export opens a page (man 3 NAME), is named in zentrel(3) and is
# found by man -k zentrel once mandb knows the folder, as are the programs; every family page has its SYNOPSIS,
# DESCRIPTION, RETURN VALUE and EXAMPLES; and each EXAMPLES program compiles as C99 through
# pkg-config, without a warning, and runs.
# Usage: manual_pages.sh <build dir> [compiler flags of a sanitized build]
set -eu
build=$1
user_flags=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
failures=0

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix="$work/prefix"
man3="$prefix/share/man/man3"
for page in "$prefix"/share/man/man1/*.1 "$man3"/*.3; do
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "does not render: $page"
done

names=$(for library in "$prefix"/lib/libzentrel-*.so; do
  nm -D --defined-only "$library" | awk '{ sub(/@.*/, "", $3) } $3 ~ /^[A-Z][A-Za-z]*$/ && $3 != "ZENTREL_1" { print $3 }'
done | sort -u)
[ -n "$names" ] || fail "no exported names"
mandb -q "$prefix/share/man" 2>/dev/null || true
MANPATH="$prefix/share/man" man -k zentrel >"$work/apropos" 2>/dev/null || true
for name in $names; do
  MANPATH="$prefix/share/man" man -w 3 "$name" >/dev/null 2>&1 || fail "man 3 $name finds no page"
  grep -qw "$name" "$man3/zentrel.3" || fail "zentrel(3) does not name $name"
  grep -q "^$name (3)" "$work/apropos" || fail "man -k zentrel does not find $name"
done

for program in scrtest pagorn dovrin; do
  grep -q "^$program (1)" "$work/apropos" || fail "man -k zentrel does not find $program(1)"
done

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" LD_LIBRARY_PATH="$prefix/lib"
for page in "$man3"/zentrel_*.3; do
  [ -L "$page" ] && continue
  family=$(basename "$page" .3)
  for section in SYNOPSIS DESCRIPTION "RETURN VALUE" EXAMPLES; do
    grep -q "^\.SH $section\$" "$page" || fail "$family has no $section"
  done
  # The first block of code in EXAMPLES, its roff escapes undone.
  sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$page" | sed -n '/^\.nf/,/^\.fi/p' |
    awk '/^\.fi/ { exit } !/^\.(nf|in)/' |
    sed 's/\\e/\\/g; s/\\-/-/g; s/\\(aq/'"'"'/g; s/\\&//g' >"$work/$family.c"
  # shellcheck disable=SC2046,SC2086
  if ! cc -std=c99 -Wall -Wextra -pedantic -Werror $user_flags -o "$work/$family" \
    "$work/$family.c" $(pkg-config --cflags --libs zentrel) 2>"$work/$family.log"; then
    fail "the example of $family does not compile:"
    cat "$work/$family.log" >&2
    continue
  fi
  status=0
  output=$(setsid -w "$work/$family" </dev/null 2>&1) || status=$?
  if [ "$family" = zentrel_terminal ]; then
    # Away from a terminal it says so; in one it shows its box.
    [ "$status" -eq 1 ] && [ "$output" = "hello: needs a terminal" ] ||
      fail "the example of $family: status $status, '$output'"
  elif [ "$status" -ne 0 ]; then
    fail "the example of $family: status $status, '$output'"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "manual pages ok"
