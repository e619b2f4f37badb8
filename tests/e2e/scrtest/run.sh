#!/bin/sh
# Runs the scrtest binary given as $1 in a private tmux server, 80 x 25, the way a user runs it:
# the menu read back from the pane, an item run, Quit, the last screen and the terminal's modes
# after it; the same without colours; SIGTERM while a screen waits; the terminal closing.
# Exits 77 (skipped) without tmux.
set -u
scrtest=$1
. "$(dirname "$0")/../../support/tmux.sh"
tmux_begin scrtest-e2e
sessions=0

# start TERM: scrtest in a fresh session under TERM (tmux sets the pane's own TERM, so it is given
# on the command line). The pane's shell outlives a hang-up, records scrtest's pid, its exit status
# and the terminal's modes afterwards, and keeps the pane until the test ends.
start() {
  sessions=$((sessions + 1))
  # Each session its own files: a killed session's shell still writes its own when it ends.
  run="$work/$sessions"
  mkdir "$run"
  tmux_start "trap : HUP; TERM=$1 LANG=C.UTF-8 sh -c 'echo \$\$ >\"$run/pid\"; exec \"\$0\"' '$scrtest'; \
echo exit=\$? >'$run/status'; stty -a >'$run/stty' 2>&1; \
while [ ! -e '$work/done' ]; do sleep 0.2; done"
}
cursor() { pane_value '#{cursor_x},#{cursor_y}'; }
# The terminal's modes are back to a shell's: line editing, echo, no alternate screen.
expect_sane() {
  grep -q -- ' icanon' "$run/stty" && grep -q -- ' echo ' "$run/stty" ||
    fail "$1: terminal left in raw mode: $(cat "$run/stty")"
  [ "$(pane_value '#{alternate_on}')" = 0 ] || fail "$1: alternate screen left on"
  [ "$(pane_value '#{cursor_flag}')" = 1 ] || fail "$1: cursor left hidden"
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
  keys 41 Enter
  wait_file "$run/status" || { fail "$label: scrtest still running after Quit"; return; }
  wait_file "$run/stty"
  [ "$(cat "$run/status")" = exit=0 ] || fail "$label: Quit gave $(cat "$run/status")"
  [ "$(row 20)" = "$prompt 41" ] || fail "$label: last screen not kept: $(row 20)"
  screen | head -19 >"$work/got"
  head -19 "$work/menu" | cmp -s - "$work/got" || fail "$label: last menu not kept"
  expect_sane "$label"
}

run_session xterm-256color colour
# The report box of item 24 is black on cyan in colour; no colour at all without colours.
run_session xterm-mono monochrome
start xterm-mono
wait_for "$prompt" && keys 11 Enter && wait_for 'Press any key'
if screen_styled | grep -qE '\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m'; then
  fail "monochrome: colours drawn"
fi
start xterm-256color
wait_for "$prompt" && keys 11 Enter && wait_for 'Press any key'
screen_styled | grep -qE '\[([0-9;]*;)?(46|48;5;6|48;2;0;170;170)(;[0-9;]*)?m' ||
  fail "colour: the report box is not on cyan"

# SIGTERM while a test screen waits for its key: the process ends, the screen stays, modes back.
start xterm-256color
wait_for "$prompt" && keys 11 Enter
wait_for 'Press any key' || fail "sigterm: no report"
kill -TERM "$(cat "$run/pid")"
wait_file "$run/status" || fail "sigterm: scrtest did not end"
wait_file "$run/stty"
[ "$(cat "$run/status")" = exit=143 ] || fail "sigterm: ended with $(cat "$run/status")"
screen | grep -qF 'Press any key to continue...' || fail "sigterm: last screen wiped"
expect_sane sigterm

# The terminal closes while the menu waits: the end of input, an ordinary end.
start xterm-256color
wait_for "$prompt" || fail "hangup: no menu"
tm kill-pane -t "$tmux_target"
wait_file "$run/status" || fail "hangup: scrtest still running"
[ "$(cat "$run/status" 2>/dev/null)" = exit=0 ] ||
  fail "hangup: ended with $(cat "$run/status" 2>/dev/null), want exit=0"

# Without a controlling terminal: a message on standard error and status 1.
setsid -w "$scrtest" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] && grep -q 'needs a terminal' "$work/err" ||
  fail "no terminal: status $status, stderr: $(cat "$work/err")"

tmux_end "scrtest e2e"
