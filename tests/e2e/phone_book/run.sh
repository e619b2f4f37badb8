#!/bin/sh
# The phone book of examples/, built through pkg-config from an install of this build, used in
# tmux as a person would: the clock ticks while it waits for a key, using little of a core; an
# entry is added through a framed pop-up and its two fields, the screen under the pop-up comes
# back, and Quit saves the entries, as a hang-up does. A port that never checks for the end of
# input outlives neither the closing of its terminal nor a kill of its pane.
set -u
build=$1
source_dir=$2
user_flags=${3:-}
. "$source_dir/tests/support/tmux.sh"
tmux_begin phone-book-e2e

. "$source_dir/tests/e2e/phone_book/installed.sh"
install_build || exit 1
build_c phone_book "$source_dir/examples/phone_book/phone_book.c" || exit 1
build_c never_checks "$source_dir/tests/e2e/phone_book/never_checks.c" || exit 1
mkdir "$work/book"
printf 'Ada Lovelace|555-0101\n' >"$work/book/phone_book.txt"
run="cd '$work/book' && LD_LIBRARY_PATH='$work/prefix/lib' '$work/phone_book'; echo \"status \$?\" >'$work/status'"

clock() { row 1 | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}'; }
# The program's CPU time so far, in clock ticks.
cpu_ticks() {
  pid=$(pgrep -f "^$work/phone_book" | head -n 1)
  awk '{ print $14 + $15 }' "/proc/$pid/stat"
}

fail_context="polling"
tmux_start "$run"
wait_for 'Ada Lovelace' || fail "the list did not show"
first=$(clock)
before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
[ "$(clock)" != "$first" ] || fail "the clock did not tick while waiting for a key"
# At most 5 per cent of a core over the 3 s: 15 ticks of 100 a second.
[ $((after - before)) -le 15 ] || fail "polling for a key took $((after - before)) ticks of CPU in 3 s"

fail_context="adding"
keys a
wait_for 'New entry' || fail "the pop-up did not open"
keys 'Grace Hopper' Enter
keys '555-0199' Enter
wait_for ' 2  Grace Hopper' || fail "the entry did not join the list"
! shows 'New entry' && shows ' 1  Ada Lovelace' || fail "the screen under the pop-up did not come back"
keys q
wait_file "$work/status" || fail "Quit did not end the program"
grep -q 'status 0' "$work/status" || fail "Quit: $(cat "$work/status")"
grep -q '^Grace Hopper|555-0199$' "$work/book/phone_book.txt" || fail "Quit did not save the entry"

fail_context="hang-up"
rm -f "$work/status"
tmux_start "$run"
wait_for ' 2  Grace Hopper' || fail "the saved entries did not load"
keys a
wait_for 'New entry' && keys 'Linus' Enter '1' Enter
wait_for ' 3  Linus' || fail "the second entry"
tm kill-server
wait_until grep -q '^Linus|1$' "$work/book/phone_book.txt" || fail "a hang-up lost the entries"

# The terminal goes (the server killed) or its pane does: the port that polls on is ended
# within a second or two, by the hang-up's status, with no orphan left running.
for ending in kill-server kill-pane; do
  fail_context="never checks, $ending"
  rm -f "$work/status"
  tmux_start "LD_LIBRARY_PATH='$work/prefix/lib' '$work/never_checks'; echo \"status \$?\" >'$work/status'"
  wait_for 'polling' || fail "the polling port did not start"
  pid=$(pgrep -f "^$work/never_checks" | head -n 1)
  [ -n "$pid" ] || fail "no process"
  if [ "$ending" = kill-server ]; then tm kill-server; else tm kill-pane -t "$tmux_target"; fi
  gone=no
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    # Gone, or a zombie that has ended and waits for the shell that started it to be reaped.
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] || {
      gone=yes
      break
    }
    sleep 0.1
  done
  [ "$gone" = yes ] || {
    kill "$pid" 2>/dev/null
    fail "still running 2 s after its terminal went"
  }
done

tmux_end 'phone book e2e'
