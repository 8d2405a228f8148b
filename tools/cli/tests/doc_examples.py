#!/usr/bin/env python3
"""Runs the shell examples of the command-line pages and compares what they print.

    doc_examples.py BIN_DIR PAGE.md... [--update]

An example is a line "$ COMMAND" in a fenced block, and the lines after it up
to the next "$ " line or the end of the block are what it prints (standard
output and standard error together, as a terminal shows them).  COMMAND runs
in /bin/sh, in an empty folder, with BIN_DIR first on PATH, so that calvora
and norvale are the programs just built.  Where an output differs the page is
out of date: the exit status is 1 and each difference is shown.  With
--update the pages are rewritten with what the commands print now.

Info's text holds the time of the build: its digits are compared as digits.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

# Examples whose output holds a time: digits stand for any digits.
_TIMED = {"norvale Info"}


def examples(lines):
    """(index of the "$ " line, command, expected lines, index after the output)."""
    out = []
    in_block = False
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            in_block = not in_block
            i += 1
            continue
        if in_block and line.startswith("$ "):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("$ ") and not lines[j].startswith("```"):
                j += 1
            out.append((i, line[2:], lines[i + 1:j], j))
            i = j
            continue
        i += 1
    return out


def run(command, bin_dir):
    env = dict(os.environ, PATH=str(bin_dir) + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C.UTF-8")
    with tempfile.TemporaryDirectory() as tmp:
        p = subprocess.run(["/bin/sh", "-c", "exec 2>&1\n" + command], cwd=tmp, env=env, capture_output=True,
                           timeout=60)
    # the programs end Fctr's lines with CR LF as the export writes them; the pages show lines
    return p.stdout.decode("utf-8", "replace").replace("\r\n", "\n").splitlines()


def same(command, expected, actual):
    if command in _TIMED:
        mask = lambda lines: [re.sub(r"\d", "0", l) for l in lines]  # noqa: E731
        return mask(expected) == mask(actual)
    return expected == actual


def check_page(path, bin_dir, update):
    lines = path.read_text(encoding="utf-8").split("\n")
    found = examples(lines)
    stale = []
    for start, command, expected, end in reversed(found):
        actual = run(command, bin_dir)
        if same(command, expected, actual):
            continue
        stale.append((start + 1, command, expected, actual))
        if update:
            lines[start + 1:end] = actual
    if update and stale:
        path.write_text("\n".join(lines), encoding="utf-8")
    return len(found), list(reversed(stale))


def main(argv):
    update = "--update" in argv
    args = [a for a in argv if a != "--update"]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    bin_dir = pathlib.Path(args[0]).resolve()
    failed = False
    total = 0
    for page in map(pathlib.Path, args[1:]):
        count, stale = check_page(page, bin_dir, update)
        total += count
        for line, command, expected, actual in stale:
            failed = True
            print(f"{page}:{line}: $ {command}", file=sys.stderr)
            print("  the page shows:\n" + "".join(f"    {l}\n" for l in expected)
                  + "  the program prints:\n" + "".join(f"    {l}\n" for l in actual), file=sys.stderr)
        if count == 0:
            print(f"{page}: no examples", file=sys.stderr)
            failed = True
    if failed and update:
        print("pages rewritten with what the programs print; review and commit them", file=sys.stderr)
        return 0
    if failed:
        print(f"run {pathlib.Path(__file__).name} {' '.join(args)} --update to rewrite the outputs",
              file=sys.stderr)
        return 1
    print(f"{total} examples print what the pages show")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
