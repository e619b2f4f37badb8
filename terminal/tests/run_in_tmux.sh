#!/bin/sh
# The front end in a real terminal: the demo program in a private tmux server of 80 x 25, keys sent
# with send-keys, the screen read with capture-pane, then each way of leaving (Quit, SIGTERM, the
# terminal closing) with its exit status, the screen it leaves and the terminal's modes after it.
set -u
demo=$1
. "$(dirname "$0")/../../tests/support/tmux.sh"
tmux_begin terminal-tmux
tmux_target=demo
runs=0

# start TERM: a fresh session running the demo under a shell that survives the hang-up, records
# the demo's status and the terminal's modes afterwards, writes a prompt where the cursor was
# left, and keeps the pane until the test ends. $after_demo, where set, runs right after the demo
# ($run expanded in it).
start() {
  [ -n "${run:-}" ] && touch "$run/done"
  runs=$((runs + 1))
  run="$work/$runs"
  mkdir "$run"
  eval "after=\"${after_demo:-}\""
  tmux_start "trap : HUP; TERM=$1 LANG=C.UTF-8 '$demo'; s=\$?; $after printf 'prompt> '; echo \$s >'$run/status'; stty -a >'$run/stty' 2>&1; while [ ! -e '$run/done' ] && [ ! -e '$work/done' ]; do sleep 0.2; done"
  wait_for 'press keys' || fail "$1: demo did not start"
}

demo_pid() { pgrep -P "$(pane_pid)" | head -n 1; }

expect_key() {
  wait_for "key $2" || fail "key $1 should give $2"
}

# check_left LABEL STATUS [LINE]: the demo ended with STATUS, its screen is still there with the
# prompt on LINE (4: below the key row), the line below its last row, on the normal screen, and
# the terminal is in its ordinary modes.
check_left() {
  wait_file "$run/status" || { fail "$1: no exit status"; return; }
  [ "$(cat "$run/status")" = "$2" ] || fail "$1: exit status $(cat "$run/status"), want $2"
  wait_file "$run/stty"
  row 1 | grep -qF '╔══╗ demo ☺' || fail "$1: the last screen did not stay"
  # The shell reports a job killed by a signal before its prompt.
  row "${3:-4}" | grep -qE '^(prompt>|Terminated)' || fail "$1: the prompt is not below the last row"
  [ "$(pane_value '#{alternate_on}')" = 0 ] || fail "$1: on the alternate screen"
  grep -qE '(^| )-icanon( |$)|(^| )-echo( |$)|(^| )-isig( |$)' "$run/stty" &&
    fail "$1: terminal left in raw mode: $(cat "$run/stty")"
}

# A colour terminal: glyphs, keys, work drawn at a bounded rate, resizes, Ctrl-Z, Quit.
start tmux-256color
row 1 | grep -qF '╔══╗ demo ☺' || fail "glyphs of the first row"
keys g;        expect_key g 2267
keys Escape;   expect_key Esc 011B
keys F1;       expect_key F1 3B00
keys C-Left;   expect_key Ctrl-Left 7300
keys M-x;      expect_key Alt-X 2D00
keys -l 'é';   expect_key é 0082
keys w
wait_for 'working' || fail "work is drawn while it runs"
wait_for 'work done' || fail "work finished"
tm resize-window -t demo -x 70 -y 20
wait_for 'press keys' || fail "a smaller terminal shows the part with the cursor"
tm resize-window -t demo -x 30 -y 8
wait_for 'Terminal too small:' || fail "a tiny terminal gets a message"
tm resize-window -t demo -x 100 -y 30
wait_for 'demo' || fail "the page comes back when it fits"
tm resize-window -t demo -x 80 -y 25
keys C-z
sleep 0.5
pid=$(demo_pid)
kill -CONT "$pid" "$(pane_pid)" 2>/dev/null
wait_for 'press keys' || fail "redrawn after Ctrl-Z"
keys Up;       expect_key Up 4800
# Quit typed while the terminal is too small to show anything waits until it is seen.
tm resize-window -t demo -x 30 -y 8
wait_for 'Terminal too small:' && keys q
sleep 0.5
[ -e "$run/status" ] && fail "a key acted while the terminal was too small"
tm resize-window -t demo -x 80 -y 25
check_left quit 0 6  # below "work done"
row 3 | grep -qF 'key 1071' || fail "the last key is on the screen left behind"

# No colours: the monochrome adapter, same keys and leaving.
start vt100
keys A;        expect_key A 1E41
keys q
check_left 'quit without colours' 0

# tmux with extended keys: asked for them, tmux reports every combination, and they reach the
# demo as the PC's pairs; a lone Esc counts at once. Alt-Esc and Alt with the keypad's Enter,
# which tmux sends as Esc before the key's own bytes, are one key each. Once the demo has ended,
# the mode is back: Ctrl-Enter then sends nothing, so the first byte the shell reads is the x
# after it.
after_demo='stty raw -echo; dd bs=1 count=1 of=$run/after 2>/dev/null; stty sane;'
start tmux-256color
after_demo=
tm set-option -s extended-keys on
for pair in C-Enter:1C0A C-BSpace:0E7F C-2:0300 C-6:071E C-S-a:1E01 S-Tab:0F00 C-Tab:9400 \
  M-Enter:1C00 M-BSpace:0E00 C-F1:5E00 S-F5:5800 M-F10:7100 M-F12:8C00 C-Up:8D00 M-Left:9B00 \
  C-PageUp:8400 C-Home:7700 M-Delete:A300 M-a:1E00 M-=:8300 Escape:011B M-Escape:0100 \
  M-KPEnter:A600; do
  keys "${pair%:*}"
  expect_key "${pair%:*}" "${pair#*:}"
  keys g
  expect_key "g after ${pair%:*}" 2267
done
keys q
sleep 0.3
keys C-Enter
keys x
check_left 'extended keys, quit' 0
wait_file "$run/after" && [ "$(od -An -c "$run/after" | tr -d ' ')" = x ] ||
  fail "extended keys left on after the demo: $(od -An -c "$run/after" 2>/dev/null)"

# SIGTERM while waiting for a key: terminal restored, screen kept, ended by the signal.
start tmux-256color
kill -TERM "$(demo_pid)"
check_left sigterm 143 3  # no key typed: the row below the first two

# A terminal smaller than the page is asked for the page's size; every way out asks for the size
# it had back and sets the cursor to the terminal's own style (0), not Se's steady block. What the
# demo writes is read as it reaches the terminal (tmux keeps its own size whatever it is asked).
watch_bytes() {
  tm pipe-pane -o -t demo "cat >>'$run/bytes'"
  tm resize-window -t demo -x 70 -y 20
  wait_until grep -qF "$(printf '\033[8;25;80t')" "$run/bytes" || fail "$1: the page's size was not asked for"
}
gave_back() {
  wait_until grep -qF "$(printf '\033[8;20;70t')" "$run/bytes" || fail "$1: the terminal's size was not given back"
  grep -qF "$(printf '\033[0 q')" "$run/bytes" || fail "$1: the cursor style was not given back"
}
start tmux-256color
watch_bytes quit
keys q
gave_back quit
start tmux-256color
watch_bytes Ctrl-Z
keys C-z
gave_back 'Ctrl-Z, while stopped'
kill -CONT "$(demo_pid)" "$(pane_pid)" 2>/dev/null
asked_twice() { [ "$(grep -oF "$(printf '\033[8;25;80t')" "$run/bytes" | wc -l)" -ge 2 ]; }
wait_until asked_twice || fail "Ctrl-Z: the page's size was not asked for again"
kill -TERM "$(demo_pid)"
start tmux-256color
watch_bytes SIGTERM
kill -TERM "$(demo_pid)"
gave_back SIGTERM
start tmux-256color
watch_bytes 'last-resort restore'
kill -USR1 "$(demo_pid)"
gave_back 'last-resort restore'

# The terminal closes while waiting for a key. The hang-up goes to the pane's shell, which keeps
# it to itself: for the demo, input just ends, an ordinary end.
start tmux-256color
tm kill-pane -t demo
wait_file "$run/status" || fail "kill-pane: no exit status"
[ "$(cat "$run/status" 2>/dev/null)" = 0 ] || fail "kill-pane: exit status $(cat "$run/status" 2>/dev/null), want 0"

tmux_end "terminal in tmux"
