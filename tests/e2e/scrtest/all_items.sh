#!/usr/bin/env bash
# Runs the scrtest binary given as $1 in a real terminal (a private tmux server of 80 x 25) and
# visits every one of its 41 menu items in turn with the keys each screen needs, checking each
# screen's own text, then quits. Once in a terminal with colours, once in one without (where the
# virtual PC has a monochrome adapter). Exits 77 when tmux is missing.
set -u
scrtest=$1
. "$(dirname "$0")/../../support/tmux.sh"
tmux_begin scrtest-items 540
tmux_timeout=${ZENTREL_E2E_TIMEOUT:-15}
tmux_target=e2e

# A 40-column mode may show every cell two terminal columns wide: compare without blanks.
has_squeezed() { screen | tr -d ' ' | grep -qF -- "$1"; }
row_starts() { row "$1" | grep -q "^$2"; }
fresh_menu() { [ "$(row 20)" = "Enter selection to test ==>" ]; }

wait_text() { wait_until shows "$1" || fail "\"$1\" not shown"; }
wait_squeezed() { wait_until has_squeezed "$1" || fail "\"$1\" not shown (blanks ignored)"; }
wait_row() { wait_until row_starts "$1" "$2" || fail "row $1 does not start with \"$2\""; }
wait_menu() { wait_until fresh_menu || fail "menu not back"; }
# Types a line as the console reads it: the text, then Enter.
line() {
  keys -l "$1"
  keys Enter
}
# Presses the space bar `n` times, for key waits whose key does not matter.
spaces() {
  local i
  for ((i = 0; i < $1; i++)); do keys Space; done
}
choose() {
  fail_context="$term, item $1"
  line "$1"
}

timing() { choose "$1" && wait_text "Total Time = " && spaces 1 && wait_menu; }
# A scroll test waits for a key before and after each of its 15 scrolls, then reports.
scroll() { choose "$1" && spaces 30 && wait_text "Total Time = " && spaces 1 && wait_menu; }

visit_all() {
  local mono=$1 n
  if [ "$mono" = yes ]; then
    choose 1 && wait_text "Not Available on Monochrome monitors" && spaces 1 && wait_menu || return
  else
    choose 1 && wait_row 1 "Press any key to continue..." && spaces 15 &&
      wait_row 15 "Press any key to continue..." && spaces 1 && wait_menu || return
  fi
  choose 2 && wait_text "Enter attribute value to clear screen with. 0-255 ==>" && line 112 &&
    wait_text "Enter top row of area to clear. 1-25 ==>" && line 5 &&
    wait_text "Enter left column of area to clear. 1-80 ==>" && line 10 &&
    wait_text "Enter bottom row of area to clear. 5-25 ==>" && line 10 &&
    wait_text "Enter right column of area to clear. 10-80 ==>" && line 20 &&
    wait_text "Press any key to clear area" && spaces 1 &&
    wait_text "Press any key to return to menu" && spaces 1 && wait_menu || return
  choose 3 && wait_text "Enter 'QUIT' for message when you want to quit this test" &&
    line quit && wait_text "Enter the color to display message in ==>" && line 78 &&
    wait_text "Press any key to continue..." && spaces 1 && wait_menu || return
  choose 4 && wait_text "Enter your name:" && line Zentrel && wait_row 15 Zentrel && spaces 1 &&
    wait_menu || return
  for n in 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21; do timing $n || return; done
  if [ "$mono" = yes ]; then
    choose 22 && wait_text " Starting scan line = 12" && wait_text " Ending scan line   = 13" &&
      spaces 1 && wait_menu || return
    choose 23 && wait_text "Enter Starting scan line ==>" && line 12 &&
      wait_text "Ending scan line         ==>" && line 13 &&
      wait_text "Press any key to continue..." && spaces 1 && wait_menu || return
  else
    choose 22 && wait_text " Starting scan line = 6" && wait_text " Ending scan line   = 7" &&
      spaces 1 && wait_menu || return
    choose 23 && wait_text "Enter Starting scan line ==>" && line 6 &&
      wait_text "Ending scan line         ==>" && line 7 &&
      wait_text "Press any key to continue..." && spaces 1 && wait_menu || return
  fi
  timing 24 || return
  # Attribute 7 shows on every adapter (0 is invisible on a monochrome one); the menu coming back
  # proves that sixteen keys went through the sixteen pages.
  choose 25 && wait_text "TextAttr = 007" && spaces 16 && wait_menu || return
  if [ "$mono" = yes ]; then
    choose 26 && wait_text "7 - Monochrome monitor" && spaces 1 && wait_menu || return
  else
    choose 26 && wait_text "3 - CGA - Text color High resolution" && spaces 1 && wait_menu || return
  fi
  choose 27 && wait_text " Number of columns = 80" && spaces 1 && wait_menu || return
  choose 28 && wait_text " Current video page number = 0" && spaces 1 && wait_menu || return
  if [ "$mono" = yes ]; then
    choose 29 && wait_text " Base Segment Address = B000" && spaces 1 && wait_menu || return
    choose 30 && wait_text "Select mode to initialize ==>" && line 3 &&
      wait_text "Invalid mode was entered.  Press any key to continue" && spaces 1 &&
      wait_text "Select mode to initialize ==>" && line 16 && wait_menu || return
    choose 31 && wait_text " This is the only page allowed " && spaces 1 && wait_menu || return
  else
    choose 29 && wait_text " Base Segment Address = B800" && spaces 1 && wait_menu || return
    # A 40-column text mode, then a graphics mode, whose text comes through the console.
    choose 30 && wait_text "Select mode to initialize ==>" && line 1 &&
      wait_squeezed "Thisisthenewvideomode" && spaces 1 &&
      wait_text "Select mode to initialize ==>" && line 4 &&
      wait_squeezed "Thisisthenewvideomode" && spaces 1 &&
      wait_text "Select mode to initialize ==>" && line 16 && wait_menu || return
    # From here on everything is drawn on page 1.
    choose 31 && wait_text " Enter new page number ==>" && line 5 && line 1 && wait_menu || return
  fi
  choose 32 && wait_text "WhereXAbs = 40" && keys R && wait_text "WhereXAbs = 41" && keys Enter &&
    wait_menu || return
  choose 33 && wait_text "WhereYAbs = 12" && keys u && wait_text "WhereYAbs = 11" && keys Enter &&
    wait_menu || return
  choose 34 && wait_text "WhereYAbs = 12" && keys D && wait_text "WhereYAbs = 13" && keys Enter &&
    wait_menu || return
  for n in 35 36 37 38; do scroll $n || return; done
  choose 39 && wait_text "This is a test...This is a test..." && spaces 1 && wait_menu || return
  choose 40 && wait_row 24 "This is a test..." && spaces 1 && wait_menu || return
  choose 41
  wait_until pane_dead || fail "scrtest did not end on Quit" || return
  # The last menu stays, with the reply 41 (its exact rows are the front end's own test).
  shows "Enter selection to test ==> 41" || fail "the last menu is not left on the screen"
}
pane_dead() { [ "$(pane_value '#{pane_dead}')" = 1 ]; }

for term in xterm-256color vt100; do
  fail_context="$term, start"
  mono=no
  [ "$term" = vt100 ] && mono=yes
  # The pane stays after scrtest ends, so its last screen can be checked.
  tmux_start -k "env TERM=$term '$scrtest'"
  before=$failures
  wait_until fresh_menu || fail "no menu at start"
  [ "$failures" -eq "$before" ] && visit_all "$mono"
done

tmux_end "scrtest e2e, all 41 items with and without colours"
