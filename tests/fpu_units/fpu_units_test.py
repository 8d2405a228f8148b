#!/usr/bin/env python3
"""The analysis of tools/exports/fpu_units.py on the fixtures of known units.

    fpu_units_test.py OBJDUMP ARCHIVE

Every fixture named x87_* must come out x87-only and every sse_* not, each for
the reason its comment gives; and the export list names exactly the x87 ones.
"""
import pathlib
import subprocess
import sys
import tempfile

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "exports" / "fpu_units.py"

# name -> (x87-only, what the first reason must contain)
EXPECTED = {
    "x87_add": (True, ""),
    "x87_abs": (True, ""),
    "x87_square": (True, ""),
    "x87_calls_x87": (True, ""),
    "x87_switch": (True, ""),
    "x87_calls_other": (True, ""),
    "sse_add": (False, "arithmetic: addsd"),
    "sse_libm": (False, "calls exp, defined outside"),
    "sse_compare": (False, "compare: "),
    "sse_convert": (False, "convert: cvttsd2si"),
    "sse_indirect": (False, "indirect: "),
    "sse_switch_or_pointer": (False, "indirect: jmp *%"),
    "sse_calls_sse": (False, "calls sse_square"),
    "sse_calls_other": (False, "calls other_sse"),
}


def main():
    objdump, archive = sys.argv[1], sys.argv[2]
    report = subprocess.run([sys.executable, str(TOOL), "--objdump", objdump, "--report", archive],
                            check=True, capture_output=True, text=True).stdout
    got = {}
    for line in report.splitlines():
        name, unit, why = line.split("\t")
        got[name] = (unit == "x87", why)
    failures = []
    for name, (x87, reason) in EXPECTED.items():
        if name not in got:
            failures.append(f"{name}: not found")
            continue
        if got[name][0] != x87 or reason not in got[name][1]:
            failures.append(f"{name}: expected {'x87' if x87 else 'sse'} ({reason!r}), got "
                            f"{'x87' if got[name][0] else 'sse'} ({got[name][1]!r})")
    with tempfile.TemporaryDirectory() as tmp:
        names = pathlib.Path(tmp, "names")
        names.write_text("".join(f"{n}\n" for n in sorted(EXPECTED)) + "missing_function\n")
        listed, header = pathlib.Path(tmp, "list"), pathlib.Path(tmp, "units.hpp")
        subprocess.run([sys.executable, str(TOOL), "--objdump", objdump, "--exports", str(names),
                        "--list", str(listed), "--header", str(header), archive], check=True, capture_output=True)
        want = sorted(n for n, (x87, _) in EXPECTED.items() if x87)
        if listed.read_text().split() != want:
            failures.append(f"export list {listed.read_text().split()} != {want}")
        if "inline constexpr bool missing_function = false;" not in header.read_text():
            failures.append("a name the objects do not define is not false in the header")
    for f in failures:
        print(f)
    print(f"{len(EXPECTED) - len(failures)} of {len(EXPECTED)} fixtures as expected" if not failures
          else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
