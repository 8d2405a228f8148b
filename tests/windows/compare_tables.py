#!/usr/bin/env python3
"""Compare the table host's output on Windows with the Linux build's, bit for bit.

    compare_tables.py LINUX_OUT WINDOWS_OUT [--known FILE] [--report-only] [--text-mode]
                      [--label TEXT] [--brief] [--show N]

Both files are what table_host printed.  "# " lines describe the run and are
not compared; every other line belongs to a case: the console text the export
wrote, then the line "case N NAME(ARGS) -> RESULTS".  A case is identical when
its console text and its line are the same bytes.

--known FILE lists the cases that are known to differ, one a line: the case as
printed (NAME(ARGS)), a tab, the cause.  Such a case passes when every number
of its line is within 64 ulps of the Linux one (and all else is the same); a
listed case that no longer differs is reported, so that the list can shrink.
Any other difference fails, unless --report-only, which only counts them.
--text-mode undoes the C runtime's text-mode translation of the Windows output
(LF written as CR LF) before comparing, to show that the line endings are all
that differs.  --brief gives the known differences as a count; --show N
prints the first N differing cases in full (default 20) and names the rest.
"""
import argparse
import re
import struct
import sys

HEX = re.compile(rb"\b[0-9a-f]{16}\b")
CASE = re.compile(rb"^case (\d+) (.*?) ->")


def cases(data):
    """[(console bytes, case line)] in order."""
    out, console = [], b""
    for line in data.split(b"\n"):
        if line.startswith(b"# "):
            continue
        if line.startswith(b"case "):
            out.append((console, line))
            console = b""
        elif line:
            console += line + b"\n"
    return out


def ordered(bits):
    """The double's bits as an integer that orders like the values."""
    (u,) = struct.unpack("<Q", bytes.fromhex(bits.decode())[::-1])
    return u if u < 1 << 63 else (1 << 63) - u


def ulps(a, b):
    """Largest distance in ulps between the numbers of two case lines, None if
    anything else in them differs."""
    ha, hb = HEX.findall(a), HEX.findall(b)
    if len(ha) != len(hb) or HEX.sub(b"#", a) != HEX.sub(b"#", b):
        return None
    return max((abs(ordered(x) - ordered(y)) for x, y in zip(ha, hb)), default=0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("linux")
    ap.add_argument("windows")
    ap.add_argument("--known")
    ap.add_argument("--report-only", action="store_true")
    ap.add_argument("--text-mode", action="store_true")
    ap.add_argument("--label", default="")
    ap.add_argument("--brief", action="store_true")
    ap.add_argument("--show", type=int, default=20)
    args = ap.parse_args()
    label = args.label + ": " if args.label else ""
    linux = open(args.linux, "rb").read()
    windows = open(args.windows, "rb").read()
    if args.text_mode:
        windows = windows.replace(b"\r\n", b"\n")
    known = {}
    if args.known:
        for line in open(args.known, encoding="utf-8"):
            if line.strip() and not line.startswith("#"):
                case, _, cause = line.rstrip("\n").partition("\t")
                known[case] = cause
    a, b = cases(linux), cases(windows)
    if len(a) != len(b) or not a:
        print(f"{label}the Linux build ran {len(a)} cases, the Windows one {len(b)}")
        return 1
    identical, explained, failures, fixed = 0, [], [], []
    for (ca, la), (cb, lb) in zip(a, b):
        m = CASE.match(la)
        name = m.group(2).decode() if m else la.decode(errors="replace")
        if ca == cb and la == lb:
            identical += 1
            if name in known:
                fixed.append(name)
            continue
        d = ulps(la, lb) if ca == cb else None
        if name in known and d is not None and d <= 64:
            explained.append((name, d, known[name]))
        else:
            failures.append((name, ca + la, cb + lb))
    print(f"{label}{identical} cases identical to the Linux build")
    if explained and args.brief:
        print(f"{label}{len(explained)} cases differ as known (within {max(d for _, d, _ in explained)} ulps)")
    elif explained:
        print(f"{label}{len(explained)} cases differ as known:")
        for name, d, cause in explained:
            print(f"  {name}: {d} ulp{'s' if d != 1 else ''}; {cause}")
    for name in fixed:
        print(f"{label}{name} is listed as known to differ but is now identical")
    if failures:
        print(f"{label}{len(failures)} cases differ{' (reported only)' if args.report_only else ''}:")
        for _, x, y in failures[:args.show]:
            print("  linux:   " + x.decode(errors="replace").replace("\n", "\\n").replace("\r", "\\r"))
            print("  windows: " + y.decode(errors="replace").replace("\n", "\\n").replace("\r", "\\r"))
        rest = failures[args.show:]
        if rest:
            names = sorted({n.split("(")[0] for n, _, _ in rest}, key=str.encode)
            lead = f"... and {len(rest)} more" if args.show else "in"
            print(f"  {lead} {', '.join(names)}")
    return 0 if not failures or args.report_only else 1


if __name__ == "__main__":
    sys.exit(main())
