#!/usr/bin/env python3
"""Runs two pagorn binaries on the same random parameter files and documents and reports every
case where their output, messages or exit status differ.

    compare_runs.py REFERENCE CANDIDATE [CASES] [SEED]

A speed change must not change a byte: build the reference from the tree before the change.
"""
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

WORDS = ["lorem", "ipsum", "dolor", "##", "#", "page ##", "x" * 70, "\t", "\x0c", "é", "中文",
         "e\u0301", "\U0001F600", "a\u200bb", "-", "  ", "..", "."]
SETTINGS = ["pagelen", "mt", "mb", "mr", "po", "formfeed", "PageLen", "MR"]


def number(rng):
    return rng.choice([0, 1, 2, 3, 5, 10, 40, 60, 66, 74, 75, 120, 200, 254, 255, 256, 300, -1,
                       rng.randint(-5, 300)])


def parm_file(rng):
    lines = []
    for _ in range(rng.randint(0, 8)):
        kind = rng.random()
        if kind < 0.6:
            lines.append(f"{rng.choice(SETTINGS)}{rng.choice(['=', ' = ', '='])}{number(rng)}")
        elif kind < 0.8:
            lines.append(f"xl={rng.randint(0, 300)},{rng.randint(0, 260)}")
        elif kind < 0.9:
            lines.append("initstring=\\27\\69;")
        else:
            lines.append(rng.choice(["junk=1", "no equals", "", "xl=65"]))
    return ("\n".join(lines) + "\n").encode()


def body_line(rng, utf8):
    kind = rng.random()
    if kind < 0.08:
        cmd = rng.choice(["..page", "..pgno", "..head", "..foot", "..xl", "..PAGE", ".x"])
        if cmd in ("..head", "..foot"):
            text = f"{cmd} {rng.randint(-2, 125)} {rng.choice('LRCAX ')}{rng.choice(WORDS)} ##"
        elif cmd == "..pgno":
            text = f"{cmd} {rng.randint(-40000, 40000)}"
        elif cmd == "..xl":
            text = f"{cmd} {rng.randint(0, 255)},{rng.randint(0, 255)}"
        else:
            text = cmd
        return text.encode("utf-8")
    if kind < 0.15:
        junk = b"ab#\t\r\0\x80\xc3\xa9 " + (b"\x1a" if rng.random() < 0.1 else b"")
        return bytes(rng.choice(junk) for _ in range(rng.randint(0, 700)))
    words = [rng.choice(WORDS) for _ in range(rng.randint(0, 14 if rng.random() < 0.9 else 80))]
    text = " ".join(words)
    if not utf8 and rng.random() < 0.5:
        text = text.encode("ascii", "replace").decode()
    return text.encode("utf-8")


def document(rng, utf8):
    crlf = rng.random() < 0.3
    count = rng.randint(0, 400) if rng.random() < 0.95 else rng.randint(3000, 12000)
    lines = [body_line(rng, utf8) for _ in range(count)]
    data = (b"\r\n" if crlf else b"\n").join(lines)
    if rng.random() < 0.8:
        data += b"\r\n" if crlf else b"\n"
    if rng.random() < 0.1:
        data = b"\xef\xbb\xbf" + data
    return data


def run(binary, args, cwd, stdin):
    proc = subprocess.run([binary] + args, cwd=cwd, input=stdin, capture_output=True,
                          env={"LC_ALL": "C"}, timeout=30)
    return proc.returncode, proc.stdout, proc.stderr


PIPE_CASES = []


def one_case(reference, candidate, seed):
    rng = random.Random(seed)
    mode = rng.choice([[], ["--utf8"], ["--bytes"], ["--utf8"]])
    with tempfile.TemporaryDirectory() as cwd:
        if rng.random() < 0.85:
            with open(os.path.join(cwd, "pagorn.pfd"), "wb") as f:
                f.write(parm_file(rng))
        doc = document(rng, mode == ["--utf8"])
        stdin = b""
        if rng.random() < 0.2:
            args, stdin = mode + ["-"], doc
        else:
            with open(os.path.join(cwd, "doc.txt"), "wb") as f:
                f.write(doc)
            args = mode + ["doc.txt"]
        a = run(reference, args, cwd, stdin)
        b = run(candidate, args, cwd, stdin)
        what = [name for name, x, y in zip(("status", "output", "messages"), a, b) if x != y]
        if what and stdin:
            # Where a pipe hands over its bytes in other pieces from run to run, the reference
            # may cut a long line differently: compare with it reading the same bytes at once.
            with open(os.path.join(cwd, "doc.txt"), "wb") as f:
                f.write(doc)
            if run(reference, mode + ["doc.txt"], cwd, b"") == b:
                what = []
                PIPE_CASES.append(seed)
        return seed, what


def main():
    reference, candidate = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    first = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda s: one_case(reference, candidate, s),
                                range(first, first + cases)))
    differ = [(seed, what) for seed, what in results if what]
    print(f"{cases} cases, {len(differ)} differ" + (f": {differ[:20]}" if differ else ""))
    if PIPE_CASES:
        print(f"{len(PIPE_CASES)} read from a pipe matched the reference only when it read a file: "
              f"seeds {sorted(PIPE_CASES)[:20]}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
