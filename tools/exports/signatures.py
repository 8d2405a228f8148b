#!/usr/bin/env python3
"""Read the export declarations of the public headers.

Every export is declared on one line that begins with CALVORA_API or
NORVALE_API.  This module turns those lines into records

    {"lib", "name", "ret", "params": [{"type", "name", "dir", "room"}],
     "paired", "doc", "header"}

where the doc is the comment on the declaration's line, or else the comment
block right above it.  The markers of calvora/api.h on a pointer parameter,
or the rules there for an unmarked one, give its "dir" ("in", "out" or
"inout"; None for a scalar) and its "room", what the caller supplies:

    ("fixed", None, k)              k elements (bytes of a char buffer)
    ("count", "n", k)               k times the argument n (a sample: 2n paired)
    ("PrimeCountBound", "n", 1)     prime_count_bound() of the argument n
    ("text", None, 0)               a NUL-terminated text
    None                            a scalar

"paired" is True for the exports whose sample is marked CALVORA_PAIRED.  Run
as a program it prints the records as JSON:

    signatures.py <include-dir> [--lib calvora|norvale]
"""
import json
import math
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

# The parameter list may hold markers with parentheses, two deep at most:
# CALVORA_OUT(PrimeCountBound(n)).
_PARAMS = r"(?:[^()]|\((?:[^()]|\([^()]*\))*\))*"
_DECL = re.compile(r"^\s*(?P<api>CALVORA_API|NORVALE_API)\s+(?P<ret>[^(]*?)\s*\b(?P<name>[A-Za-z_]\w*)\s*\((?P<params>"
                   + _PARAMS + r")\)\s*;(?P<rest>.*)$")
_PARAM = re.compile(r"^(?P<type>.*?[\s*])(?P<name>[A-Za-z_]\w*)$")
_MARK = re.compile(r"^(?:CALVORA_(?P<dir>OUT|INOUT)\((?P<room>[^()]*(?:\([^()]*\))?)\)|(?P<paired>CALVORA_PAIRED))\s+")
_RULE = re.compile(r"^(?P<rule>[A-Za-z_]\w*)\((?P<arg>[A-Za-z_]\w*)\)$")

# The records the exports read and write through unmarked pointers.
RECORD_KINDS = {"Complex", "DmsAngle", "MachineParams"}

# The one definition of the room rule PrimeCountBound (calvora/api.h says
# what it promises): the generators write it from these constants into the
# hosts' tables, C++ and Python alike, so that every host computes the same
# count.  pi(x) < 1.25506 x / ln x for x > 1; the + 1 covers the rounding of
# the double evaluation (a few units in the last place; the bound exceeds
# pi(n) by far more than that at every n where those units reach 1).
PRIME_COUNT_SLOPE = 1.25506
PRIME_COUNT_MARGIN = 1
ROOM_RULES = {"PrimeCountBound"}


def prime_count_bound(n):
    """More than the count of primes up to n, for every n >= 0 (0 for n < 2)."""
    if n < 2:
        return 0
    return int(PRIME_COUNT_SLOPE * float(n) / math.log(float(n))) + PRIME_COUNT_MARGIN


def _norm_type(t):
    t = re.sub(r"\s+", " ", t.strip())
    t = re.sub(r"\s*\*\s*", " *", t)
    return t


def _comment_text(text):
    text = re.sub(r"^\s*/\*+|\*+/\s*$", "", text.strip())
    lines = [re.sub(r"^\s*\*\s?", "", l).strip() for l in text.splitlines()]
    return " ".join(l for l in lines if l)


def _split_params(text):
    """The parameters of a list, split at the commas outside parentheses."""
    parts, depth, start = [], 0, 0
    for k, c in enumerate(text):
        depth += (c == "(") - (c == ")")
        if c == "," and depth == 0:
            parts.append(text[start:k])
            start = k + 1
    parts.append(text[start:])
    return [p.strip() for p in parts]


def _read_params(ptext, where):
    """([{"type", "name", "dir", "room"}], paired) of a parameter list."""
    ptext = ptext.strip()
    if not ptext or ptext == "void":
        return [], False
    params, marks = [], []
    for p in _split_params(ptext):
        mark = {}
        while (mm := _MARK.match(p)):
            mark.update({k: v for k, v in mm.groupdict().items() if v})
            p = p[mm.end():]
        pm = _PARAM.match(p)
        if not pm:
            raise ValueError(f"{where}: unnamed parameter")
        params.append({"type": _norm_type(pm.group("type")), "name": pm.group("name")})
        marks.append(mark)
    names = [p["name"] for p in params]
    for p, mark in zip(params, marks):
        p["dir"], p["room"] = _pointer_facts(p, mark, names, where)
    paired = any("paired" in mark for mark in marks)
    return params, paired


def _room(text, names, where):
    text = text.strip()
    if text.isdigit():
        return ("fixed", None, int(text))
    rm = _RULE.match(text)
    if not rm or rm.group("rule") not in ROOM_RULES or rm.group("arg") not in names:
        raise ValueError(f"{where}: room '{text}' is neither a count nor a rule of an argument "
                         f"({', '.join(sorted(ROOM_RULES))})")
    return (rm.group("rule"), rm.group("arg"), 1)


def _pointer_facts(p, mark, names, where):
    """(dir, room) of one parameter, from its markers or the rules for unmarked pointers."""
    t = p["type"]
    const = t.startswith("const ")
    base = t.replace("const ", "").rstrip(" *")
    sample = p["name"] == "values" and base == "double" and "n" in names
    if not t.endswith("*"):
        if mark:
            raise ValueError(f"{where}: a marker on the scalar {p['name']}")
        return None, None
    if "paired" in mark and not sample:
        raise ValueError(f"{where}: CALVORA_PAIRED on {p['name']}, which is no sample")
    if "dir" in mark:
        if const:
            raise ValueError(f"{where}: {p['name']} is const, yet marked as written")
        return mark["dir"].lower(), _room(mark["room"], names, where)
    if sample:
        return ("in" if const else "inout"), ("count", "n", 2 if "paired" in mark else 1)
    if base in RECORD_KINDS:
        return ("in" if const else "out"), ("fixed", None, 1)
    if t == "const char *":
        return "in", ("text", None, 0)
    raise ValueError(f"{where}: pointer {p['name']} needs CALVORA_OUT(room) or CALVORA_INOUT(room)")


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
        where = f"{path}:{i + 1}: {m.group('name')}"
        params, paired = _read_params(m.group("params"), where)
        ret = _norm_type(m.group("ret"))
        for t in [ret] + [p["type"] for p in params]:
            if t not in TYPES:
                raise ValueError(f"{where}: kind '{t}' is not an interface kind")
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
                    "paired": paired, "doc": doc, "header": pathlib.Path(path).name})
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
