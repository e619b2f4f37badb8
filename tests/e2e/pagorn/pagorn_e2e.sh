#!/bin/sh
# Runs the real pagorn binary the way a user does, in a folder of its own holding "pagorn.pfd".
set -eu
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# Byte mode unless a test asks for UTF-8.
LC_ALL=C
export LC_ALL

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every run has a time limit of its own: one that hangs fails its check (status 124).
pagorn() { timeout 20 "$bin" "$@"; }

printf 'mt=1\ninitstring=\\27\\69 ;bold\n' >pagorn.pfd
printf '..head1 LPage ##\r\nhello\n..page\n' >doc.txt

# To a file: the exact printer bytes.
pagorn doc.txt >out.prn || fail "exit status $? writing to a file"
{
  printf '\033EPage 1\r\nhello\r\n'
  i=0
  while [ $i -lt 57 ]; do printf '\r\n'; i=$((i + 1)); done
  printf '\f'
} >want.prn
cmp out.prn want.prn || fail "output differs"

# Read-only documents, standard input, /dev/stdin and a process substitution: the same bytes,
# and none of them waits for its own pipe.
chmod 444 doc.txt pagorn.pfd
pagorn doc.txt | cmp - want.prn || fail "read-only document"
cat doc.txt | pagorn - | cmp - want.prn || fail "standard input as -"
cat doc.txt | pagorn /dev/stdin | cmp - want.prn || fail "/dev/stdin from a pipe"
if command -v bash >/dev/null; then
  timeout 10 bash -c '"$1" <(cat doc.txt)' sh "$bin" | cmp - want.prn || fail "process substitution"
fi

# A missing document: the message goes to standard output, the reason to standard error.
status=0
pagorn missing.txt >out.prn 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "missing document gave status $status"
printf '\033E\r\nCannot open file missing.txt\r\n' | cmp - out.prn || fail "missing document message"
grep -qx 'pagorn: cannot open missing.txt: No such file or directory' err.txt || fail "missing document reason"

# Wrong argument count: status 1, the usage on standard error, nothing printed.
status=0
pagorn doc.txt doc.txt >out.prn 2>err.txt || status=$?
[ "$status" -eq 1 ] && [ ! -s out.prn ] && grep -q '^Usage: pagorn' err.txt || fail "two documents gave status $status"
pagorn --help | grep -q '^Usage: pagorn' || fail "--help"
pagorn --version | grep -q '^pagorn (Zentrel) ' || fail "--version"

# UTF-8: a line of 76 accented characters keeps 75 of them in a UTF-8 locale, 75 bytes in C.
rm -f pagorn.pfd
e=$(printf '\303\251')
line=""
i=0
while [ $i -lt 76 ]; do line="$line$e"; i=$((i + 1)); done
printf '\357\273\277%s\n' "$line" >utf8.txt
printf '%s\r\n' "${line%"$e"}" >want-utf8.prn
if locale -a 2>/dev/null | grep -qix 'c\.utf-\?8'; then
  LC_ALL=C.UTF-8 timeout 20 "$bin" utf8.txt | cmp - want-utf8.prn || fail "UTF-8 locale"
fi
pagorn --utf8 utf8.txt | cmp - want-utf8.prn || fail "--utf8"
# In byte mode the byte-order mark is text and the line is cut at 75 bytes.
{ printf '\357\273\277%s' "$line" | head -c 75; printf '\r\n'; } >want-bytes.prn
pagorn utf8.txt | cmp - want-bytes.prn || fail "byte mode"

# A full disk: status 1 and the reason on standard error.
seq 1 300000 >big.txt
status=0
pagorn big.txt >/dev/full 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "full device gave status $status"
grep -q 'cannot write the output: No space left on device' err.txt || fail "full device message"

# --help and --version on a full device: status 1 and the reason too.
for question in --help --version; do
  status=0
  pagorn $question >/dev/full 2>err.txt || status=$?
  [ "$status" -eq 1 ] || fail "$question to a full device gave status $status"
  grep -q 'cannot write the output: No space left on device' err.txt || fail "$question message"
done

# A parameter file that is a FIFO nobody writes, or a link to /dev/zero: a reason and the start
# values, at once.
printf 'a\n' >short.txt
for kind in fifo zero; do
  rm -f pagorn.pfd
  if [ $kind = fifo ]; then mkfifo pagorn.pfd; else ln -s /dev/zero pagorn.pfd; fi
  status=0
  pagorn short.txt >out.prn 2>err.txt || status=$?
  [ "$status" -eq 0 ] || fail "parameter file $kind gave status $status"
  printf 'a\r\n' | cmp - out.prn || fail "parameter file $kind output"
  grep -qx 'pagorn: pagorn.pfd: cannot read it: it is not a regular file' err.txt ||
    fail "parameter file $kind message"
done
rm -f pagorn.pfd

# Short of memory: a message and status 1, never an abort. Below some limit the system cannot
# even load the program (127); a sanitized build needs far more address space than any limit.
if (ulimit -v 100000 && "$bin" --version) >/dev/null 2>&1; then
  said=no
  for limit in 2800 3000 3200 3400 3600 3800 4000 4500 5000 6000; do
    status=0
    (ulimit -v $limit && exec "$bin" short.txt) >out.prn 2>err.txt || status=$?
    case $status in
    0) printf 'a\r\n' | cmp -s - out.prn || fail "output under a limit of $limit KiB" ;;
    1) grep -qx 'pagorn: out of memory' err.txt || fail "message under a limit of $limit KiB"
       said=yes ;;
    127) ;;
    *) fail "status $status under a limit of $limit KiB" ;;
    esac
  done
  [ $said = yes ] || echo "pagorn e2e: no limit tried ran short of memory" >&2
fi

# A closed pipe ends pagorn quietly, as it ends the standard tools.
(
  status=0
  pagorn big.txt 2>err.txt || status=$?
  echo "$status" >status.txt
) | head -c 10 >/dev/null
[ "$(cat status.txt)" -eq 141 ] || fail "closed pipe gave status $(cat status.txt)"
[ ! -s err.txt ] || fail "closed pipe wrote $(cat err.txt)"

echo "pagorn e2e: all checks passed"
