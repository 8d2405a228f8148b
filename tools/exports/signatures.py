#!/usr/bin/env python3
"""Read the export declarations of the public headers.

Every export is declared on one line that begins with CALVORA_API or
NORVALE_API.  This module turns those lines into records

    {"lib", "name", "ret", "params": [{"type", "name"}], "doc", "header"}

where the doc is the comment on the declaration's line, or else the comment
block right above it.  Run as a program it prints the records as JSON:

    signatures.py <include-dir> [--lib calvora|norvale]
"""
import json
import pathlib
import re
import sys

API = {"calvora": "CALVORA_API", "norvale": "NORVALE_API"}

# The argument and result kinds the interface uses.
TYPES = {
    "void", "double", "float", "int8_t", "int32_t", "uint32_t", "int64_t", "uint64_t",
    "double *", "const double *", "int32_t *", "int64_t *", "char *", "const char *",
    "Complex *", "const Complex *", "DmsAngle *", "const DmsAngle *", "MachineParams *",
}

_DECL = re.compile(r"^\s*(?P<api>CALVORA_API|NORVALE_API)\s+(?P<ret>[^(]*?)\s*\b(?P<name>[A-Za-z_]\w*)\s*\((?P<params>[^)]*)\)\s*;(?P<rest>.*)$")
_PARAM = re.compile(r"^(?P<type>.*?[\s*])(?P<name>[A-Za-z_]\w*)$")


def _norm_type(t):
    t = re.sub(r"\s+", " ", t.strip())
    t = re.sub(r"\s*\*\s*", " *", t)
    return t


def _comment_text(text):
    text = re.sub(r"^\s*/\*+|\*+/\s*$", "", text.strip())
    lines = [re.sub(r"^\s*\*\s?", "", l).strip() for l in text.splitlines()]
    return " ".join(l for l in lines if l)


def parse_header(path, lib=None):
    src = pathlib.Path(path).read_text(encoding="utf-8")
    lines = src.splitlines()
    out = []
    for i, line in enumerate(lines):
        m = _DECL.match(line)
        if not m:
            continue
        api = m.group("api")
        this_lib = "calvora" if api == "CALVORA_API" else "norvale"
        if lib and this_lib != lib:
            continue
        params = []
        ptext = m.group("params").strip()
        if ptext and ptext != "void":
            for p in ptext.split(","):
                pm = _PARAM.match(p.strip())
                if not pm:
                    raise ValueError(f"{path}:{i + 1}: unnamed parameter in {m.group('name')}")
                params.append({"type": _norm_type(pm.group("type")), "name": pm.group("name")})
        ret = _norm_type(m.group("ret"))
        for t in [ret] + [p["type"] for p in params]:
            if t not in TYPES:
                raise ValueError(f"{path}:{i + 1}: {m.group('name')}: kind '{t}' is not an interface kind")
        doc = ""
        rest = m.group("rest").strip()
        if rest.startswith("/*") or rest.startswith("//"):
            doc = _comment_text(rest.lstrip("/"))
        else:
            # the comment block right above, if the line before ends one
            j = i - 1
            block = []
            if j >= 0 and lines[j].rstrip().endswith("*/"):
                while j >= 0:
                    block.insert(0, lines[j])
                    if "/*" in lines[j]:
                        break
                    j -= 1
                doc = _comment_text("\n".join(block))
        out.append({"lib": this_lib, "name": m.group("name"), "ret": ret, "params": params,
                    "doc": doc, "header": pathlib.Path(path).name})
    return out


def read_exports(include_dir, lib=None):
    root = pathlib.Path(include_dir)
    headers = sorted(root.glob("calvora/**/*.h")) + [root / "norvale.h"]
    records = []
    for h in headers:
        if h.exists():
            records.extend(parse_header(h, lib))
    records.sort(key=lambda r: (r["lib"], r["name"].encode()))
    return records


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    lib = None
    if "--lib" in argv:
        lib = argv[argv.index("--lib") + 1]
    json.dump(read_exports(argv[1], lib), sys.stdout, indent=1)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
