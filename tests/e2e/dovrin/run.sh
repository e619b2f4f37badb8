#!/bin/sh
# Runs the dovrin binary given as $1 through sh in a scratch directory and checks the exact bytes
# of its output, its exit status and the entries left behind.
set -u
dovrin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/dovrin-e2e-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
banner='DOVRIN - rename a subdirectory\r\n'

# expect LABEL STATUS EXPECTED_PRINTF_FORMAT COMMAND_LINE: the command line is parsed by a fresh
# shell, as if typed.
expect() {
  label=$1 status=$2 format=$3 line=$4
  printf "$format" >expected
  timeout 20 sh -c "$line" >actual 2>/dev/null
  got=$?
  if [ "$got" -ne "$status" ] || ! cmp -s expected actual; then
    echo "FAIL: $label (exit $got, want $status)"
    od -c actual
    failures=$((failures + 1))
  fi
}

mkdir 'my docs' && echo alpha >'my docs/a.txt'
expect 'quoted names with blanks' 0 "${banner}subdirectory \"my docs\" renamed to \"old papers\"  \r\n" \
  "'$dovrin' 'my docs' 'old papers'"
[ "$(cat 'old papers/a.txt')" = alpha ] && [ ! -e 'my docs' ] || {
  echo 'FAIL: directory not moved with its contents'
  failures=$((failures + 1))
}

tab=$(printf '\t')
mkdir one
expect 'a tab separates two names' 0 "${banner}subdirectory \"one\" renamed to \"two\"  \r\n" \
  "'$dovrin' one${tab}two"

echo keep >kept
expect 'existing new name kept' 1 "${banner}dovrin operation unsuccessful\r\n" "'$dovrin' two kept"
[ -d two ] && [ "$(cat kept)" = keep ] || {
  echo 'FAIL: an entry was replaced'
  failures=$((failures + 1))
}

expect 'no parameters' 1 "${banner}syntax:  dovrin oldname newname\r\n" "'$dovrin'"
expect 'three parameters' 1 "${banner}syntax:  dovrin oldname newname\r\n" "'$dovrin' a b c"

# check LABEL COMMAND_LINE: the command line, run by a fresh shell, must succeed.
check() {
  if ! timeout 20 sh -c "$2"; then
    echo "FAIL: $1"
    failures=$((failures + 1))
  fi
}

# Reasons come on standard error, one line each.
check 'reason for an existing name' \
  "'$dovrin' two kept 2>&1 >/dev/null | grep -qx 'dovrin: cannot rename \"two\" to \"kept\": File exists'"
check 'reason for a wrong count' "'$dovrin' a b c 2>&1 >/dev/null | grep -q '^dovrin: 3 names given'"
check 'help' "'$dovrin' --help | grep -q '^Usage: dovrin OLDNAME NEWNAME'"
check 'version' "'$dovrin' --version | grep -q '^dovrin (Zentrel) '"

# A report that cannot be written: the rename is done, the failure is said, status 1.
mkdir three
sh -c "'$dovrin' three four >/dev/full 2>err"
got=$?
if [ "$got" -ne 1 ] || [ ! -d four ] ||
  [ "$(cat err)" != 'dovrin: cannot write the output: No space left on device' ]; then
  echo "FAIL: output to a full device (exit $got): $(cat err)"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "dovrin e2e: all passed"
exit "$failures"
