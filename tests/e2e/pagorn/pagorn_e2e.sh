#!/bin/sh
# Runs the real pagorn binary the way a user does, in a folder of its own holding "pagorn.pfd".
set -eu
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

printf 'mt=1\ninitstring=\\27\\69 ;bold\n' >pagorn.pfd
printf '..head1 LPage ##\r\nhello\n..page\n' >doc.txt

# To a file: the exact printer bytes.
"$bin" doc.txt >out.prn || fail "exit status $? writing to a file"
{
  printf '\033EPage 1\r\nhello\r\n'
  i=0
  while [ $i -lt 57 ]; do printf '\r\n'; i=$((i + 1)); done
  printf '\f'
} >want.prn
cmp out.prn want.prn || fail "output differs"

# A missing document: the message goes to standard output, status 1.
status=0
"$bin" missing.txt >out.prn || status=$?
[ "$status" -eq 1 ] || fail "missing document gave status $status"
printf '\033E\r\nCannot open file missing.txt\r\n' | cmp - out.prn || fail "missing document message"

# Wrong argument count: status 1, nothing printed.
status=0
"$bin" >out.prn || status=$?
[ "$status" -eq 1 ] && [ ! -s out.prn ] || fail "no argument gave status $status"

# A full disk and a closed pipe: status 1 and a message on standard error.
seq 1 300000 >big.txt
status=0
"$bin" big.txt >/dev/full 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "full device gave status $status"
grep -q 'cannot write the output: No space left on device' err.txt || fail "full device message"

(
  status=0
  "$bin" big.txt 2>err.txt || status=$?
  echo "$status" >status.txt
) | head -c 10 >/dev/null
[ "$(cat status.txt)" -eq 1 ] || fail "closed pipe gave status $(cat status.txt)"
grep -q 'cannot write the output: Broken pipe' err.txt || fail "closed pipe message"

echo "pagorn e2e: all checks passed"
