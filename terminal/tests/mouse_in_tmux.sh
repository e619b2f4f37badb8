#!/bin/sh
# The mouse in a real terminal (tmux): no reports are asked for until the program resets the
# driver; reports typed into the pane reach the driver and move the pointer, which leaves no trace
# where it was, also while the program works; the wheel, garbled and cut reports are dropped, and
# none is ever typed as keys;
# the reporting modes go with Quit, a stop and a signal, and come back after fg.
# Usage: mouse_in_tmux.sh <terminal_demo> <source dir>
set -u
demo=$1
. "$2/tests/support/tmux.sh"
tmux_begin mouse-tmux

flags() { pane_value '#{mouse_any_flag}#{mouse_sgr_flag}'; }
flags_are() { [ "$(flags)" = "$1" ]; }
sgr() { keys -H $(printf '\033[<%s' "$1" | od -An -tx1); }
# The demo counts the keys it read: after each step exactly one more, the 's' sent.
read_keys() { [ "$(row 3)" = "key 1F73 #$1" ]; }
expect_keys() { wait_until read_keys "$1" || fail "keys read: not $1 (a report typed as keys?)"; }

fail_context="before the reset"
tmux_start "sh"
keys "'$demo'" Enter
wait_for 'press keys' || fail "the demo did not start"
[ "$(flags)" = 00 ] || fail "mouse reports asked for before the reset: $(flags)"

fail_context="reports"
keys m
wait_for 'buttons 3' || fail "the reset found no mouse"
wait_until flags_are 11 || fail "the reset did not ask for SGR reports of every move: $(flags)"
sgr '0;11;3M'
sgr '0;11;3m'
sgr '35;21;8M'
keys s
expect_keys 2
wait_for 'mouse 160,56 held 0 left 1' || fail "the reports did not reach the driver"
blank=$(screen_styled | sed -n 10p)
[ "$(screen_styled | sed -n 8p)" != "$blank" ] || fail "no pointer on row 8"
sgr '35;21;10M'
keys s
expect_keys 3
wait_for 'mouse 160,72 held 0' || fail "the move did not reach the driver"
[ "$(screen_styled | sed -n 8p)" = "$blank" ] || fail "the pointer left a trace on row 8"
[ "$(screen_styled | sed -n 10p)" != "$blank" ] || fail "no pointer on row 10"
sgr '2;1;1M'
keys s
expect_keys 4
wait_for 'mouse 0,0 held 2 left 0' || fail "the right button held at the top left"

fail_context="dropped reports"
sgr '64;5;5M'  # the wheel
sgr '0;5M'     # a field short
sgr '0;5;5;7M' # a field too many
sgr '0;5:1;5M'
sgr '0;5;5'    # cut short for good
sleep 0.3
keys s
expect_keys 5
shows 'mouse 0,0 held 2 left 0' || fail "a dropped report moved the mouse"

fail_context="during work"
pointer_on_15() { [ "$(screen_styled | sed -n 15p)" != "$blank" ]; }
keys w
wait_for 'working' || fail "the work did not start"
sgr '35;41;15M'
wait_until pointer_on_15 && shows 'working' || fail "the pointer did not follow during work"
wait_for 'work done' || fail "the work did not end"

fail_context="stop and fg"
keys C-z
wait_until flags_are 00 || fail "the reports outlived a stop: $(flags)"
keys fg Enter
wait_until flags_are 11 || fail "the reports did not come back after fg: $(flags)"

fail_context="quit"
keys q
wait_until flags_are 00 || fail "the reports outlived Quit: $(flags)"

fail_context="signal"
keys "'$demo'" Enter
wait_for 'press keys' && keys m && wait_for 'buttons 3'
wait_until flags_are 11 && kill -TERM "$(pgrep -P "$(pane_pid)")"
wait_until flags_are 00 || fail "the reports outlived SIGTERM: $(flags)"

tmux_end 'mouse in tmux'
