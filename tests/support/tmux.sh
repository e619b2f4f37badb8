# The real-terminal tests' driver, sourced by each test script (POSIX sh, and bash alike):
# a private tmux server whose socket lives in the test's own work folder, keys sent with
# send-keys, the pane read back with capture-pane, and waits for text or files with a timeout.
#
#   . tests/support/tmux.sh
#   tmux_begin scrtest-e2e 300    # skips (exit 77) without tmux; makes $work, cleans it up on exit;
#                                 # fails the test after 300 seconds (100 unless given)
#   tmux_start 'prog'             # a fresh server with one 80 x 25 session running the command
#   wait_for 'Press any key' || fail "no prompt"
#   keys 24 Enter
#   tmux_end 'scrtest e2e'        # prints the verdict and exits with the number of failures
#
# Settings a script may change before calling these: tmux_timeout (seconds a wait lasts, 10),
# fail_context (shown in each failure: the case being run).

tmux_timeout=10
fail_context=
failures=0
tmux_servers=0
tmux_target=pane

# tmux ARGS... on the current private server, with no user configuration.
tm() { tmux -S "$work/tmux-$tmux_servers" -f /dev/null "$@"; }

# tmux_begin NAME [SECONDS]: the work folder "$work" and the clean-up on exit; exits 77 without
# tmux. Past SECONDS (100) the test fails and cleans up: set them below the test's own limit in
# ctest, whose timeout would leave the tmux servers and their programs running.
tmux_begin() {
  command -v tmux >/dev/null 2>&1 || {
    echo "tmux not found: skipped"
    exit 77
  }
  unset TMUX
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX") || exit 1
  tmux_limit=${2:-100}
  trap tmux_cleanup EXIT
  trap 'echo "FAIL: not finished within $tmux_limit s"; exit 1' TERM INT HUP
  # The watchdog ends its sleep when it is ended itself.
  (
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$tmux_limit" &
    sleeper=$!
    wait "$sleeper" && kill -TERM $$
  ) &
  tmux_watchdog=$!
}

# The file "$work/done" tells panes that wait for the test's end to finish; a program still
# running in a pane of any server of the test (one that spins after the hang-up) is killed.
tmux_cleanup() {
  kill "$tmux_watchdog" 2>/dev/null
  touch "$work/done"
  tm kill-server 2>/dev/null
  sleep 0.3
  if [ -f "$work/pane-pids" ]; then
    while read -r pane started; do
      # Only the pane's own process, not another that got its number since.
      [ "$(process_start "$pane")" = "$started" ] || continue
      pkill -KILL -P "$pane" 2>/dev/null
      kill -KILL "$pane" 2>/dev/null
    done <"$work/pane-pids"
  fi
  rm -rf "$work"
}

# tmux_start [-W COLUMNS] [-H ROWS] [-k] COMMAND: stops the previous server and starts a new one
# with a session of COLUMNS x ROWS (80 x 25) running COMMAND; with -k the pane stays once COMMAND
# has ended, so its last screen can be read. A server per session, so one still going down never
# meets the next.
tmux_start() {
  columns=80 rows=25 keep=off
  while :; do
    case $1 in
      -W) columns=$2 && shift 2 ;;
      -H) rows=$2 && shift 2 ;;
      -k) keep=on && shift ;;
      *) break ;;
    esac
  done
  tm kill-server 2>/dev/null
  tmux_servers=$((tmux_servers + 1))
  # Resizes by the test go to the window itself, not to a client.
  tm new-session -d -s "$tmux_target" -x "$columns" -y "$rows" "$1" \; \
    set-option -g remain-on-exit "$keep" \; set-option -g window-size manual
  tmux_pane=$(pane_pid 2>/dev/null) &&
    echo "$tmux_pane $(process_start "$tmux_pane")" >>"$work/pane-pids"
}

# process_start PID: when the process started, in clock ticks after boot (empty when it is gone).
process_start() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20; }

# The pane's text, its text with colours and attributes as escape sequences, one row (1-based).
screen() { tm capture-pane -p -t "$tmux_target"; }
screen_styled() { tm capture-pane -p -e -t "$tmux_target"; }
row() { screen | sed -n "${1}p"; }
# A pane or cursor variable: pane_value '#{cursor_x},#{cursor_y}'.
pane_value() { tm display-message -p -t "$tmux_target" "$1"; }
keys() { tm send-keys -t "$tmux_target" "$@"; }
# The pid of the shell (or program) that runs in the pane.
pane_pid() { pane_value '#{pane_pid}'; }

# wait_until COMMAND ARGS...: polls until COMMAND succeeds; fails after tmux_timeout seconds by
# the clock, however long each look takes on a loaded machine.
wait_until() {
  tmux_give_up=$(($(date +%s) + tmux_timeout))
  until "$@"; do
    [ "$(date +%s)" -lt "$tmux_give_up" ] || return 1
    sleep 0.05
  done
}
# The wall clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
shows() { screen 2>/dev/null | grep -qF -- "$1"; }
file_written() { [ -s "$1" ]; }
# wait_for TEXT: until the pane shows TEXT. wait_file FILE: until FILE exists and is not empty.
wait_for() { wait_until shows "$1"; }
wait_file() { wait_until file_written "$1"; }

# fail MESSAGE: counts a failure and shows it with the pane as it stands. Returns 1, so a chain
# of steps joined by && stops at the first that fails.
fail() {
  echo "FAIL${fail_context:+ ($fail_context)}: $*"
  screen 2>/dev/null | sed 's/^/  | /'
  failures=$((failures + 1))
  return 1
}

# tmux_end LABEL: the verdict; exits with the number of failures.
tmux_end() {
  [ "$failures" -eq 0 ] && echo "$1: all passed"
  exit "$failures"
}
