#!/bin/sh
# The front end in a real terminal: the demo program in a private tmux server of 80 x 25, keys sent
# with send-keys, the screen read with capture-pane, then each way of leaving (Quit, SIGTERM, the
# terminal closing) with its exit status, the screen it leaves and the terminal's modes after it.
set -u
demo=$1
command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/terminal-tmux-XXXXXX") || exit 1
server="zentrel-terminal-$$"
runs=0
# Each run gets its own server, so one going down cannot take the next with it.
# The socket lives in the work folder, so nothing is left behind in tmux's own folder.
tmx() { tmux -S "$work/$server-$runs" -f /dev/null "$@"; }
cleanup() {
  touch "$work/done"
  sleep 0.3
  tmx kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  tmx capture-pane -p -t demo 2>/dev/null | sed 's/^/  | /'
  failures=$((failures + 1))
}

screen() { tmx capture-pane -p -t demo; }

# wait_for TEXT: up to 10 s for TEXT to show on the screen.
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    screen 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# wait_file FILE: up to 10 s for FILE to appear.
wait_file() {
  i=0
  while [ $i -lt 100 ]; do
    [ -s "$1" ] && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# start TERM: a fresh session running the demo under a shell that survives the hang-up, records
# the demo's status and the terminal's modes afterwards, writes a prompt where the cursor was
# left, and keeps the pane until the test ends.
start() {
  if [ -n "${run:-}" ]; then
    touch "$run/done"
    tmx kill-server 2>/dev/null
  fi
  runs=$((runs + 1))
  run="$work/$runs"
  mkdir "$run"
  tmx new-session -d -s demo -x 80 -y 25 \
    "trap : HUP; TERM=$1 LANG=C.UTF-8 '$demo'; s=\$?; printf 'prompt> '; echo \$s >'$run/status'; stty -a >'$run/stty' 2>&1; while [ ! -e '$run/done' ] && [ ! -e '$work/done' ]; do sleep 0.2; done"
  tmx set-option -g window-size manual 2>/dev/null
  wait_for 'press keys' || fail "$1: demo did not start"
}

demo_pid() { pgrep -P "$(tmx list-panes -t demo -F '#{pane_pid}')" | head -n 1; }

expect_key() {
  wait_for "key $2" || fail "key $1 should give $2"
}

# check_left LABEL STATUS [LINE]: the demo ended with STATUS, its screen is still there with the
# prompt on LINE (4: below the key row), the line below its last row, on the normal screen, and the terminal is in its ordinary modes.
check_left() {
  wait_file "$run/status" || { fail "$1: no exit status"; return; }
  [ "$(cat "$run/status")" = "$2" ] || fail "$1: exit status $(cat "$run/status"), want $2"
  wait_file "$run/stty"
  screen | head -n 1 | grep -qF '╔══╗ demo ☺' || fail "$1: the last screen did not stay"
  # The shell reports a job killed by a signal before its prompt.
  screen | sed -n "${3:-4}p" | grep -qE '^(prompt>|Terminated)' || fail "$1: the prompt is not below the cursor"
  [ "$(tmx display-message -p -t demo '#{alternate_on}')" = 0 ] || fail "$1: on the alternate screen"
  grep -qE '(^| )-icanon( |$)|(^| )-echo( |$)|(^| )-isig( |$)' "$run/stty" &&
    fail "$1: terminal left in raw mode: $(cat "$run/stty")"
}

# A colour terminal: glyphs, keys, work drawn at a bounded rate, resizes, Ctrl-Z, Quit.
start tmux-256color
screen | head -n 1 | grep -qF '╔══╗ demo ☺' || fail "glyphs of the first row"
tmx send-keys -t demo g;        expect_key g 2267
tmx send-keys -t demo Escape;   expect_key Esc 011B
tmx send-keys -t demo F1;       expect_key F1 3B00
tmx send-keys -t demo C-Left;   expect_key Ctrl-Left 7300
tmx send-keys -t demo M-x;      expect_key Alt-X 2D00
tmx send-keys -t demo -l 'é';   expect_key é 0082
tmx send-keys -t demo w
wait_for 'working' || fail "work is drawn while it runs"
wait_for 'work done' || fail "work finished"
tmx resize-window -t demo -x 70 -y 20
wait_for 'press keys' || fail "a smaller terminal shows the part with the cursor"
tmx resize-window -t demo -x 30 -y 8
wait_for 'Terminal too small:' || fail "a tiny terminal gets a message"
tmx resize-window -t demo -x 100 -y 30
wait_for 'demo' || fail "the page comes back when it fits"
tmx resize-window -t demo -x 80 -y 25
tmx send-keys -t demo C-z
sleep 0.5
pid=$(demo_pid)
kill -CONT "$pid" "$(tmx list-panes -t demo -F '#{pane_pid}')" 2>/dev/null
wait_for 'press keys' || fail "redrawn after Ctrl-Z"
tmx send-keys -t demo Up;       expect_key Up 4800
tmx send-keys -t demo q
check_left quit 0 6  # below "work done"
screen | sed -n 3p | grep -qF 'key 1071' || fail "the last key is on the screen left behind"

# No colours: the monochrome adapter, same keys and leaving.
start vt100
tmx send-keys -t demo A;        expect_key A 1E41
tmx send-keys -t demo q
check_left 'quit without colours' 0

# SIGTERM while waiting for a key: terminal restored, screen kept, ended by the signal.
start tmux-256color
kill -TERM "$(demo_pid)"
check_left sigterm 143

# The terminal closes while waiting for a key. The hang-up goes to the pane's shell, which keeps
# it to itself: for the demo, input just ends, an ordinary end.
start tmux-256color
tmx kill-pane -t demo
wait_file "$run/status" || fail "kill-pane: no exit status"
[ "$(cat "$run/status" 2>/dev/null)" = 0 ] || fail "kill-pane: exit status $(cat "$run/status" 2>/dev/null), want 0"

[ "$failures" -eq 0 ] && echo "terminal in tmux: all passed"
exit "$failures"
