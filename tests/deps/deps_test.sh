#!/bin/sh
# tools/deps and the Makefile's targets, on a system where nothing is installed yet, with apt-get,
# dpkg-query, id and sleep played by this script: `make run` asks only for what builds and runs
# scrtest, each other target for its own; a package lock held by another apt is waited for, and
# one held too long is named.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'END'
#!/bin/sh
exit 1
END
cat >"$work/bin/id" <<'END'
#!/bin/sh
echo 0
END
cat >"$work/bin/sleep" <<'END'
#!/bin/sh
exit 0
END
# Records each call; reports the lock held for the first $LOCKED calls (a count in a file).
cat >"$work/bin/apt-get" <<END
#!/bin/sh
echo "\$*" >>"$work/calls"
count=\$(cat "$work/count" 2>/dev/null || echo 0)
echo \$((count + 1)) >"$work/count"
if [ "\$count" -lt "\${LOCKED:-0}" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
END
chmod +x "$work/bin/"*
deps() {  # groups...: what tools/deps asked apt-get to install, in $work/installed
  rm -f "$work/calls" "$work/count"
  PATH="$work/bin:$PATH" sh "$source_dir/tools/deps" "$@" >"$work/out" 2>"$work/err"
  status=$?
  sed -n 's/.*install -y //p' "$work/calls" 2>/dev/null | tr ' ' '\n' | sort >"$work/installed"
  return $status
}
has() { grep -qx "$1" "$work/installed"; }

deps || fail "tools/deps: status $?: $(cat "$work/err")"
for p in cmake ninja-build g++ libncurses-dev; do has "$p" || fail "building needs $p"; done
for p in clang fp-compiler abigail-tools lintian libgtest-dev libbenchmark-dev debhelper; do
  ! has "$p" || fail "building asks for $p"
done
deps test && has libgtest-dev && ! has lintian || fail "the tests' packages"
deps all && has fp-compiler && has lintian && has abigail-tools && has libclang-rt-14-dev ||
  fail "all: $(tr '\n' ' ' <"$work/installed")"
deps nothing && fail "an unknown group is taken"

# The Makefile's targets name their groups.
for case in "run:build" "bench:build bench" "deb:build deb" "fuzz-build:build fuzz" \
  "test:build test"; do
  target=${case%%:*}
  make -s -n -C "$source_dir" "$target" BUILD="$work/none" | grep -q "tools/deps ${case#*:}\$" ||
    fail "make $target does not install its packages alone"
done

LOCKED=3 deps || fail "a lock held for a while: status $?: $(cat "$work/err")"
grep -q "Waiting for another package manager" "$work/err" || fail "the wait is not told"
has cmake || fail "nothing installed after the wait"
LOCKED=1000 DEPS_LOCK_WAIT=0 deps && fail "a lock held for ever is not given up"
grep -q "held the package lock" "$work/err" || fail "the lock held too long: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "deps ok"
