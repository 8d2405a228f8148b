#!/usr/bin/env python3
"""Write the seed corpus of the fuzz targets.

    make_seeds.py <include-dir> <corpus-dir>

exports/: one input per export (by its index in the export table, libraries in
order, names in byte order), every argument a small number, so that each export
is reached from the first run; text/: a few well-formed texts of each kind.
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "exports"))
import signatures  # noqa: E402


def main(argv):
    include, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    records = signatures.read_exports(str(include))
    ex = out / "exports"
    ex.mkdir(parents=True, exist_ok=True)
    for i, r in enumerate(records):
        # mode 2 (a small signed number) then its value, for every scalar and element
        body = bytes([2, 3, 2, 5, 3, 0x40, 0x9c, 2, 7]) * 6
        (ex / f"{i:03d}-{r['name']}").write_bytes(struct.pack("<H", i) + body)
    tx = out / "text"
    tx.mkdir(parents=True, exist_ok=True)
    for k, t in enumerate([b"&B1011", b"&o777", b"&HFFFFFFFF", b"&h7fz", b"12"]):
        (tx / f"dec-{k}").write_bytes(b"\0" + t)
    size = struct.pack("<d", 40.0)
    for name, which, letter, grade in [("tol", 1, b"", b"IT7"), ("ei", 2, b"K", b"IT7"),
                                       ("es", 3, b"js", b"IT6"), ("ei-zc", 2, b"ZC", b"IT11")]:
        (tx / f"{name}").write_bytes(bytes([which]) + size + bytes([len(letter)]) + letter + grade)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
