#!/bin/sh
# The phone book with the mouse, in tmux: a click on an entry chooses it, and the Delete pop-up's
# buttons take clicks (No keeps the entry, Yes deletes the one chosen).
set -u
build=$1
source_dir=$2
user_flags=${3:-}
. "$source_dir/tests/support/tmux.sh"
tmux_begin phone-book-clicks

. "$source_dir/tests/e2e/phone_book/installed.sh"
install_build || exit 1
build_c phone_book "$source_dir/examples/phone_book/phone_book.c" || exit 1
mkdir "$work/book"
printf 'Ada Lovelace|1\nGrace Hopper|2\nLinus|3\n' >"$work/book/phone_book.txt"
run="cd '$work/book' && LD_LIBRARY_PATH='$work/prefix/lib' '$work/phone_book'; echo \"status \$?\" >'$work/status'"

# click COLUMN ROW: the left button pressed and released on a cell (1-based), as SGR reports.
click() {
  for final in M m; do
    keys -H $(printf '\033[<0;%s;%s%s' "$1" "$2" "$final" | od -An -tx1)
  done
}

fail_context="choosing"
tmux_start -k "$run"
wait_for ' 3  Linus' || fail "the list did not show"
mouse_asked() { [ "$(pane_value '#{mouse_any_flag}')" = "$1" ]; }
wait_until mouse_asked 1 || fail "the mouse was not asked for"
click 10 3
keys d
wait_for 'Delete Ada Lovelace?' || fail "the click did not choose the first entry"

fail_context="buttons"
click 46 13
# The list is drawn again at the modelled PC's pace: it is whole once the pop-up has gone and
# its first and last rows show.
list_shows() { ! shows ' Delete ═' && shows "$1" && shows 'Click to choose'; }
wait_until list_shows ' 3  Linus' || fail "No did not close the pop-up, or deleted the entry"
click 12 4
keys d
wait_for 'Delete Grace Hopper?' || fail "the click did not choose the second entry"
click 30 13
wait_until list_shows ' 2  Linus' || fail "Yes did not delete the chosen entry"
shows ' 1  Ada Lovelace' || fail "Yes deleted another entry"
keys q
wait_file "$work/status" || fail "Quit did not end the program"
mouse_asked 0 || fail "the mouse reports outlived Quit"
printf 'Ada Lovelace|1\nLinus|3\n' | cmp -s - "$work/book/phone_book.txt" || fail "the saved book"

tmux_end 'phone book clicks'
