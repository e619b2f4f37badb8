#!/bin/sh
# Runs the scrtest binary given as $1 in a private tmux server, the way a user runs it: the menu
# read back from the pane, an item run, Quit, the last screen and the terminal's modes after it;
# the same without colours, and in panes of 80 x 24 and 80 x 23; each ending signal while a full
# screen waits, with its status and where the shell's next line goes; the terminal closing;
# TERM=dumb refused; Backspace in the line editor under vt100; timings the same in two runs.
# Exits 77 (skipped) without tmux.
set -u
scrtest=$1
. "$(dirname "$0")/../../support/tmux.sh"
tmux_begin scrtest-e2e 330
# Waits are for screens, each bounded: generous, so a loaded machine only makes them longer.
tmux_timeout=20
sessions=0

# start TERM [ROWS]: scrtest in a fresh session of 80 x ROWS (25) under TERM (tmux sets the pane's
# own TERM, so it is given on the command line). The pane's shell outlives a hang-up, records
# scrtest's pid, its standard error, its exit status and the terminal's modes afterwards, writes
# a prompt where scrtest left the cursor, and keeps the pane until the test ends.
start() {
  sessions=$((sessions + 1))
  # Each session its own files: a killed session's shell still writes its own when it ends.
  run="$work/$sessions"
  mkdir "$run"
  tmux_start -H "${2:-25}" "trap : HUP; ulimit -c 0; TERM=$1 LANG=C.UTF-8 \
sh -c 'echo \$\$ >\"$run/pid\"; exec \"\$0\"' '$scrtest' 2>'$run/err'; \
s=\$?; printf 'prompt> '; echo exit=\$s >'$run/status'; stty -a >'$run/stty' 2>&1; \
while [ ! -e '$work/done' ]; do sleep 0.2; done"
}
# ended LABEL STATUS: scrtest has ended with STATUS and left the terminal's modes as a shell's.
ended() {
  wait_file "$run/status" || { fail "$1: scrtest still running"; return 1; }
  wait_file "$run/stty"
  [ "$(cat "$run/status")" = "exit=$2" ] || fail "$1: ended with $(cat "$run/status"), want exit=$2"
  expect_sane "$1"
}
cursor() { pane_value '#{cursor_x},#{cursor_y}'; }
# The terminal's modes are back to a shell's: line editing, echo, no alternate screen.
expect_sane() {
  grep -q -- ' icanon' "$run/stty" && grep -q -- ' echo ' "$run/stty" ||
    fail "$1: terminal left in raw mode: $(cat "$run/stty")"
  [ "$(pane_value '#{alternate_on}')" = 0 ] || fail "$1: alternate screen left on"
  [ "$(pane_value '#{cursor_flag}')" = 1 ] || fail "$1: cursor left hidden"
}

# record: from now on, what the pane receives is kept in "$run/sent". left_quietly LABEL: since
# then scrtest sent no more than a cursor move and the mode restores ahead of the shell's lines
# (the first word of four letters: its note of the signal or the prompt); a repaint of the screen
# would be some 2 KB and hold its text.
record() { tm pipe-pane -o -t "$tmux_target" "cat >'$run/sent'"; }
left_quietly() {
  sent=$(LC_ALL=C sed -n '1,/[A-Za-z]\{4\}/p' "$run/sent" | LC_ALL=C sed 's/[A-Za-z]\{4\}.*//' |
    wc -c)
  [ "$sent" -le 80 ] && ! grep -qE 'Enter selection|Press any key' "$run/sent" ||
    fail "$1: $sent bytes sent on leaving, more than a cursor move and the modes"
}

prompt='Enter selection to test ==>'
cat >"$work/menu" <<'MENU'

 1. BorderColor       2. ClrWin             3. ColorMsg
 4. EditSt
 5. FillColAttr       6. FillColCell        7. FillColChar
 8. FillFrameAttr     9. FillFrameCell     10. FillFrameChar
11. FillRowAttr      12. FillRowCell       13. FillRowChar
14. GetFrameAttr     15. GetFrameCell      16. GetFrameChar
17. GetScrn          18. PutScrn
19. PutFrameAttr     20. PutFrameCell      21. PutFrameChar
22. GetCursorSize    23. SetCursorSize     24. FrameWin
25. RvsAttr          26. GetVideoMode      27. GetVideoCols
28. GetVideoPage     29. GetVideoInfo      30. InitVideo
31. SetVideoPage     32. GotoxyAbs
33. WhereXAbs        34. WhereYAbs
35. ScrollLeft       36. ScrollRight
37. ScrollDown       38. ScrollUp
39. WriteSt          40. WriteStln
41. Quit

Enter selection to test ==>
MENU

# run_session TERM LABEL: menu, item 24 and its key, Quit; the last screen and the modes after.
run_session() {
  term=$1 label=$2
  start "$term"
  wait_for "$prompt" || { fail "$label: no menu"; return; }
  screen | head -20 >"$work/got"
  cmp -s "$work/menu" "$work/got" || { fail "$label: menu differs"; diff "$work/menu" "$work/got"; }
  [ "$(cursor)" = 28,19 ] || fail "$label: cursor at $(cursor), not behind the prompt"
  keys 24 Enter
  wait_for 'Press any key to continue...' || fail "$label: no report for item 24"
  [ "$(row 1)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "$label: outer frame: $(row 1)"
  row 12 | grep -qF '║ NTimes     = 10' || fail "$label: report row: $(row 12)"
  keys Space
  wait_for "$prompt" && ! screen | grep -qF 'Press any key' || fail "$label: menu not back"
  keys -l 41
  wait_for "$prompt 41"
  record
  keys Enter
  ended "$label" 0
  left_quietly "$label"
  [ "$(row 20)" = "$prompt 41" ] || fail "$label: last screen not kept: $(row 20)"
  screen | head -19 >"$work/got"
  head -19 "$work/menu" | cmp -s - "$work/got" || fail "$label: last menu not kept"
  row 21 | grep -qE '^prompt> *$' || fail "$label: the shell's prompt is not below: $(row 21)"
}

run_session xterm-256color colour
# The report box of item 24 is black on cyan in colour; no colour at all without colours.
run_session xterm-mono monochrome
start xterm-mono
wait_for "$prompt" && keys 11 Enter && wait_for 'Press any key'
if screen_styled | grep -qE '\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m'; then
  fail "monochrome: colours drawn"
fi
# Cyan is the palette's nearest to the adapter's 00AAAAh with 256 colours, the adapter's own
# with direct colour.
start xterm-256color
wait_for "$prompt" && keys 11 Enter && wait_for 'Press any key'
screen_styled | grep -qE '\[([0-9;]*;)?48;5;37(;[0-9;]*)?m' ||
  fail "colour: the report box is not on the palette's cyan"
start 'xterm-256color COLORTERM=truecolor'
wait_for "$prompt" && keys 11 Enter && wait_for 'Press any key'
screen_styled | grep -qE '\[([0-9;]*;)?48;2;0;170;170(;[0-9;]*)?m' ||
  fail "direct colour: the report box is not on the adapter's cyan"

# Each ending signal while item 9's report waits over a full page: the status of that signal, the
# screen kept, and the shell's next lines (its note of the signal, its prompt) below the page's
# last row, the terminal scrolled to make room.
full_row=$(printf 'O%.0s' $(seq 80))
for signal in TERM:143 INT:130 HUP:129 QUIT:131; do
  name=SIG${signal%:*}
  start xterm-256color
  wait_for "$prompt" && keys 9 Enter
  wait_for 'Press any key' || { fail "$name: no report"; continue; }
  record
  kill -"${signal%:*}" "$(cat "$run/pid")"
  ended "$name" "${signal#*:}"
  wait_for 'prompt>'
  left_quietly "$name"
  # Rows the shell shared with the page would no longer be whole rows of the page.
  last=$(screen | grep -nx "$full_row" | tail -n 1 | cut -d: -f1)
  [ "$(screen | grep -cx "$full_row")" -ge 11 ] && [ -n "$last" ] &&
    row $((last + 1)) | grep -qvF OOOOOOOO ||
    fail "$name: the shell wrote inside the page, below row ${last:-none}"
  screen | grep -qF 'Press any key to continue...' || fail "$name: last screen wiped"
done

# The terminal closes while the menu waits: the end of input, an ordinary end.
start xterm-256color
wait_for "$prompt" || fail "hangup: no menu"
tm kill-pane -t "$tmux_target"
wait_file "$run/status" || fail "hangup: scrtest still running"
[ "$(cat "$run/status" 2>/dev/null)" = exit=0 ] ||
  fail "hangup: ended with $(cat "$run/status" 2>/dev/null), want exit=0"

# Without a controlling terminal: a message on standard error and status 1.
timeout 20 setsid -w "$scrtest" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] && grep -q 'needs a terminal' "$work/err" ||
  fail "no terminal: status $status, stderr: $(cat "$work/err")"

head -19 "$work/menu" >"$work/menu_top"
# Panes smaller than the page: the part with the cursor, a marker where rows are hidden, and the
# program used from the menu to Quit; the shell's next line comes below the last menu.
for rows in 24 23; do
  label="80 x $rows"
  start xterm-256color "$rows"
  wait_for "$prompt" || { fail "$label: no menu"; continue; }
  screen | head -20 | cmp -s "$work/menu" - || fail "$label: menu differs"
  [ "$(cursor)" = 28,19 ] || fail "$label: cursor at $(cursor), not behind the prompt"
  row "$rows" | grep -qF '▼' || fail "$label: no marker for the hidden rows: $(row "$rows")"
  keys 24 Enter
  wait_for 'NTimes     = 10' || fail "$label: no report for item 24"
  keys Space
  wait_for "$prompt" && ! screen | grep -qF 'Press any key' || fail "$label: menu not back"
  # Items that leave the cursor on the last rows: the menu that follows shows from its top.
  keys 35 Enter
  for i in $(seq 30); do keys Space; done
  wait_for 'Total Time = ' && keys Space || fail "$label: no report for item 35"
  wait_for "$prompt" && screen | head -20 | cmp -s "$work/menu" - ||
    fail "$label: the menu after item 35 does not show from its top"
  keys 40 Enter
  wait_for 'This is a test...' && keys Space || fail "$label: no screen for item 40"
  wait_for "$prompt" && screen | head -20 | cmp -s "$work/menu" - ||
    fail "$label: the menu after item 40 does not show from its top"
  keys 41 Enter
  ended "$label" 0
  screen | head -19 | cmp -s - "$work/menu_top" || fail "$label: last menu not kept"
  [ "$(row 20)" = "$prompt 41" ] || fail "$label: last reply not kept: $(row 20)"
  row 21 | grep -qE '^prompt> *$' || fail "$label: the shell's prompt is not below: $(row 21)"
done

# A terminal that cannot place the cursor is refused before anything is drawn.
start dumb
ended dumb 1
grep -q 'TERM=dumb' "$run/err" && grep -q 'cup' "$run/err" ||
  fail "dumb: the refusal does not name TERM and cup: $(cat "$run/err")"
[ "$(wc -l <"$run/err")" -eq 1 ] || fail "dumb: more than one line: $(cat "$run/err")"
! screen | grep -qF 'Enter selection' || fail "dumb: the menu was drawn"

# Backspace (DEL, as tmux sends it) edits under vt100, whose entry says Backspace sends ^H.
start vt100
wait_for "$prompt" && keys 4 Enter
wait_for 'Enter your name:' || fail "vt100: no line editor"
keys -l abcx
keys BSpace
keys -l d
keys Enter
wait_for abcd
[ "$(row 15)" = abcd ] || fail "vt100: Backspace did not edit: $(row 15)"

# The PC's pace: item 9's fifteen fills (each a new letter on the screen) are seen one by one
# over the 5.11 seconds it reports, within a tenth, and a key typed meanwhile waits for the
# report's key wait; with --fast it is over at once, with the same report.
# fills_seen: the letters of the fills seen on the page until the report is up (kept in
# "$work/pane").
fills_seen() {
  seen=
  until screen >"$work/pane" && grep -qF 'Total Time = ' "$work/pane"; do
    letter=$(row 5 | cut -c1)
    case $seen in *"$letter"*) ;; *) seen=$seen$letter ;; esac
    sleep 0.05
  done
  echo "$seen"
}
start xterm-256color
wait_for "$prompt" && keys 9 Enter
began=$(now_ms)
keys Space
seen=$(fills_seen)
took=$(($(now_ms) - began))
[ "$took" -ge 4600 ] && [ "$took" -le 5620 ] || fail "pace: item 9 took $took ms, not the 5110 it reports"
[ "$(printf %s "$seen" | tr -cd A-O | wc -c)" -ge 12 ] || fail "pace: fills seen: $seen"
grep -qF 'Total Time = 511' "$work/pane" || fail "pace: item 9's report"
wait_for "$prompt" && ! screen | grep -qF 'Press any key' || fail "pace: the key typed was lost"
tm kill-server
run="$work/fast" && mkdir "$run"
tmux_start "TERM=xterm-256color LANG=C.UTF-8 '$scrtest' --fast; sleep 30"
wait_for "$prompt" && keys 9 Enter
began=$(date +%s)
wait_for 'Total Time = 511' || fail "fast: item 9's report"
[ $(($(date +%s) - began)) -le 2 ] || fail "fast: item 9 took the PC's time"

# Blinking at the adapter's rate: the report's "Press any key" line (attribute 90h) shows and
# hides every 16 frames, about a quarter of a second each, while the program waits for a key;
# the menu, with nothing that blinks, waits without using the processor.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$(cat "$run/pid")/stat"; }
start xterm-256color
wait_for "$prompt"
before=$(cpu_ticks)
sleep 2
[ $(($(cpu_ticks) - before)) -le 3 ] || fail "blink: the menu's key wait used the processor"
keys 24 Enter
wait_for 'Press any key' || fail "blink: no report for item 24"
# Three whole phases, timed from one change of the key line to the next: the middle one of
# them (a slow look on a loaded machine stretches one, not all) about 16 frames, 267 ms.
key_line() { if shows 'Press any key'; then echo shown; else echo hidden; fi; }
changed() { [ "$(key_line)" != "$state" ]; }
state=$(key_line)
phases=
for change in 1 2 3 4; do
  wait_until changed || { fail "blink: the key line stays $state"; break; }
  state=$(key_line)
  at=$(now_ms)
  [ "$change" -gt 1 ] && phases="$phases $((at - last))"
  last=$at
done
middle=$(printf '%s\n' $phases | sort -n | sed -n 2p)
[ -n "$middle" ] && [ "$middle" -ge 150 ] && [ "$middle" -le 450 ] ||
  fail "blink: phases of$phases ms, not about 267"

# The modelled clock: two timing items report the same averages in two runs, and not 0.
averages() {
  start xterm-256color
  wait_for "$prompt" || return
  for item in 8 11; do
    keys "$item" Enter
    wait_for 'Press any key' || { echo "item $item: no report" >>"$1"; continue; }
    screen | grep -o 'Average time = [0-9]*' >>"$1"
    keys Space
    wait_for "$prompt"
  done
}
averages "$work/first"
averages "$work/second"
cmp -s "$work/first" "$work/second" ||
  fail "timings differ between runs: $(cat "$work/first") / $(cat "$work/second")"
[ "$(grep -c 'Average time = [1-9]' "$work/first")" -eq 2 ] || fail "timings: $(cat "$work/first")"

tmux_end "scrtest e2e"
