#!/usr/bin/env python3
"""Write the C table of the numpy ufuncs of calvora's scalar exports.

    gen_ufuncs.py <include-dir> <output.h>

A scalar export takes numbers (or complex numbers, as `const Complex *`) and
gives one number (or fills one `Complex *` result); the few that pass single
numbers through pointers (POINTER_OPERANDS) give several.  For each distinct
call signature the header defines an inner loop over numpy's strided arrays;
for each export one row of kUfuncs: name, doc, numbers of inputs and outputs,
its loops and their numpy type codes.  The function itself is looked up by
name in the loaded library (the row's name) and handed to the loops as their
data.  A static assertion per export checks the loop's function type against
the export's declaration in the headers.

`scalar_exports(records)` is the selection, shared with the Python binding's
stub generator.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import signatures  # noqa: E402

# C kind: (numpy type code, C type of an element)
NUMBERS = {
    "double": ("NPY_DOUBLE", "double"),
    "float": ("NPY_FLOAT", "float"),
    "int8_t": ("NPY_INT8", "int8_t"),
    "int32_t": ("NPY_INT32", "int32_t"),
    "uint32_t": ("NPY_UINT32", "uint32_t"),
    "int64_t": ("NPY_INT64", "int64_t"),
    "uint64_t": ("NPY_UINT64", "uint64_t"),
}
COMPLEX_IN, COMPLEX_OUT = "const Complex *", "Complex *"
COMPLEX = "complex"       # the kind of a ufunc operand that is a Complex record
# the one-letter numpy codes, for the stubs and the docs
CHARS = {"double": "d", "float": "f", "int8_t": "b", "int32_t": "i", "uint32_t": "I", "int64_t": "q",
         "uint64_t": "Q", COMPLEX: "D"}

# Exports whose pointers carry single numbers: each pointer is read and then
# written ("inout": an input and an output of the ufunc) or only written
# ("out").  The ufunc's outputs are the result first, then the pointers'.
POINTER_OPERANDS = {
    "_FrExp": {"e": "out"},
    "_LdExp": {"m": "inout", "e": "inout"},
    "Swap": {"a": "inout", "b": "inout"},
}

# Scalar exports that make no ufunc, and why.
LEFT_OUT = {
    "Rnd": "its calls must not overlap, and numpy runs a ufunc's loop without the GIL, in any thread",
}

# The wide loop of an export takes int64 for its narrower integer inputs and
# float64 for float (what Python numbers and numpy's default arrays are); an
# integer outside the C type gives the invalid value of each output's kind.
WIDE = {"int32_t": "int64_t", "uint32_t": "int64_t", "uint64_t": "int64_t", "float": "double"}
RANGES = {"int32_t": ("INT32_MIN", "INT32_MAX"), "uint32_t": ("0", "UINT32_MAX"), "uint64_t": ("0", None)}
INVALID = {"double": "NAN", "float": "NAN", "int8_t": "INT8_MIN", "int32_t": "INT32_MIN",
           "int64_t": "INT64_MIN", "uint32_t": "0", "uint64_t": "0"}


def _operands(r):
    """[(parameter, role, kind)]: role 'in', 'out', 'inout' or 'result' (the complex result record)."""
    pointers = POINTER_OPERANDS.get(r["name"], {})
    out = []
    for p in r["params"]:
        t, name = p["type"], p["name"]
        if name in pointers and t.endswith(" *") and t[:-2] in NUMBERS:
            out.append((name, pointers[name], t[:-2]))
        elif t == COMPLEX_IN:
            out.append((name, "in", COMPLEX))
        elif t == COMPLEX_OUT:
            out.append((name, "result", COMPLEX))
        elif t in NUMBERS:
            out.append((name, "in", t))
        else:
            return None
    return out


def scalar_exports(records):
    """[(record, input kinds, output kinds)] of the calvora exports that make ufuncs, in table order."""
    rows = []
    for r in records:
        if r["lib"] != "calvora" or r["name"] in LEFT_OUT:
            continue
        ops = _operands(r)
        if not ops:
            continue
        ins = [k for _, role, k in ops if role in ("in", "inout")]
        results = [k for _, role, k in ops if role == "result"]
        pointed = [k for _, role, k in ops if role in ("out", "inout")]
        if not ins or len(results) > 1 or (results and r["ret"] != "void"):
            continue
        if r["ret"] in NUMBERS:
            outs = [r["ret"]] + pointed
        elif r["ret"] == "void" and (results or pointed):
            outs = results + pointed
        else:
            continue
        rows.append((r, ins, outs))
    return rows


def type_chars(ins, outs):
    return "".join(CHARS[k] for k in ins) + "->" + "".join(CHARS[k] for k in outs)


def loops_of(ins, outs):
    """The (inputs, outputs) kinds of an export's loops: its own, then the wide one if it differs."""
    wide = [WIDE.get(k, k) for k in ins]
    return [(ins, outs)] if wide == ins else [(ins, outs), (wide, outs)]


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def c_decl(r):
    args = ", ".join(f"{p['type']}{'' if p['type'].endswith('*') else ' '}{p['name']}" for p in r["params"])
    return f"{r['ret']}{'' if r['ret'].endswith('*') else ' '}{r['name']}({args or 'void'})"


def _ctype(kind):
    return "Complex" if kind == COMPLEX else NUMBERS[kind][1]


def loop_source(idx, r, ins, outs, own_idx=None):
    """An inner loop; own_idx is given for the wide loop of the export whose own loop it is."""
    wide = own_idx is not None
    nin, nargs = len(ins), len(ins) + len(outs)
    ret = r["ret"] if r["ret"] in NUMBERS else "void"
    fn_args = [p["type"] if p["type"].endswith("*") else NUMBERS[p["type"]][1] for p in r["params"]]
    o = [f"typedef shape{own_idx}_fn shape{idx}_fn;" if wide else
         f"typedef {ret} (*shape{idx}_fn)({', '.join(fn_args)});",
         f"static void loop{idx}(char **args, const npy_intp *dims, const npy_intp *steps, void *data)",
         "{",
         f"    const shape{idx}_fn fn = (shape{idx}_fn)data;",
         "    int invalid = 0;",
         f"    char *p[{nargs}];",
         f"    for (int j = 0; j < {nargs}; ++j) p[j] = args[j];",
         "    for (npy_intp i = 0; i < dims[0]; ++i) {"]
    reads, checks, call_args, writes = [], [], [], []
    j, k = 0, nin + (1 if ret != "void" else 0)     # next input slot, next pointer output slot
    for name, role, kind in _operands(r):
        src = NUMBERS[WIDE[kind]][1] if wide and kind in WIDE and role in ("in", "inout") else _ctype(kind)
        if role in ("in", "inout") and kind != COMPLEX:
            reads.append(f"const {src} a{j} = *(const {src} *)p[{j}];")
            if wide and kind in RANGES:
                lo, hi = RANGES[kind]
                checks.append(f"a{j} < {lo}" + (f" || a{j} > {hi}" if hi else ""))
        if role == "in":
            call_args.append(f"(const Complex *)p[{j}]" if kind == COMPLEX else
                             f"({_ctype(kind)})a{j}" if src != _ctype(kind) else f"a{j}")
            j += 1
        elif role == "result":
            # the export may leave its result alone: what it leaves is nan+nanj
            reads.append(f"Complex v_{name} = {{NAN, NAN}};")
            call_args.append(f"&v_{name}")
            writes.append(f"*(Complex *)p[{nin}] = v_{name};")
        else:
            start = f"({_ctype(kind)})a{j}" if role == "inout" else "0"
            reads.append(f"{_ctype(kind)} v_{name} = {start};")
            call_args.append(f"&v_{name}")
            writes.append(f"*({_ctype(kind)} *)p[{k}] = v_{name};")
            j += role == "inout"
            k += 1
    call = f"fn({', '.join(call_args)})"
    body = reads + ([f"*({NUMBERS[ret][1]} *)p[{nin}] = {call};"] if ret != "void" else [f"{call};"]) + writes
    # every operand is read before any is written: out= may be an input
    if checks:
        bad = [f"*(Complex *)p[{s}] = (Complex){{NAN, NAN}};" if kind == COMPLEX else
               f"*({_ctype(kind)} *)p[{s}] = {INVALID[kind]};" for s, kind in enumerate(outs, nin)]
        lead = [line for line in body if line.startswith("const ")]
        rest = [line for line in body if not line.startswith("const ")]
        o += ["        " + line for line in lead]
        o.append(f"        if ({' || '.join(checks)}) {{")
        o += ["            " + line for line in bad] + ["            invalid = 1;", "        } else {"]
        o += ["            " + line for line in rest] + ["        }"]
    else:
        o += ["        " + line for line in body]
    o += [f"        for (int j = 0; j < {nargs}; ++j) p[j] += steps[j];",
          "    }",
          "    LoopDone(invalid);",
          "}",
          ""]
    return o


def _code(kind):
    return "NPY_CDOUBLE" if kind == COMPLEX else NUMBERS[kind][0]


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    rows = scalar_exports(signatures.read_exports(argv[1]))
    shapes = {}
    o = ["/* Generated by tools/exports/gen_ufuncs.py from the public headers; do not edit. */",
         "/* Needs, before it: calvora.h, numpy's ufunc headers, <math.h>, <stdint.h>, LoopDone(int). */",
         ""]
    loops = []
    for r, ins, outs in rows:
        key = (r["ret"], tuple(p["type"] for p in r["params"]), r["name"] if r["name"] in POINTER_OPERANDS else "")
        if key not in shapes:
            shapes[key] = len(shapes)
            o += loop_source(shapes[key], r, ins, outs)
            if len(loops_of(ins, outs)) > 1:
                shapes[key + ("wide",)] = len(shapes)
                o += loop_source(shapes[key + ("wide",)], r, loops_of(ins, outs)[1][0], outs, shapes[key])
        loops.append([shapes[key]] + ([shapes[key + ("wide",)]] if key + ("wide",) in shapes else []))
    o.append("/* each export's declaration has the type its loop calls */")
    for (r, _, _), ls in zip(rows, loops):
        o.append(f"_Static_assert(__builtin_types_compatible_p(__typeof__(&{r['name']}), shape{ls[0]}_fn), "
                 f"{c_string(r['name'] + ': declaration and loop differ')});")
    most = max(len(ins) + len(outs) for _, ins, outs in rows)
    o += ["",
          f"#define UFUNC_MAX_ARGS {most}",
          "struct UfuncExport {",
          "    const char *name;",
          "    const char *doc;",
          "    int nin;",
          "    int nout;",
          "    int nloops;",
          "    PyUFuncGenericFunction loops[2];",
          "    char types[2 * UFUNC_MAX_ARGS];",
          "};",
          "",
          "static const struct UfuncExport kUfuncs[] = {"]
    for (r, ins, outs), ls in zip(rows, loops):
        codes = ", ".join(_code(k) for i, u in loops_of(ins, outs) for k in i + u)
        names = ", ".join(n for n, role, _ in _operands(r) if role in ("in", "inout"))
        sigs = ", ".join(type_chars(i, u) for i, u in loops_of(ins, outs))
        doc = f"{r['name']}({names}) [{sigs}]\n\n{r['doc']}\n\nC: {c_decl(r)}"
        o.append(f"    {{{c_string(r['name'])}, {c_string(doc)}, {len(ins)}, {len(outs)}, "
                 f"{len(ls)}, {{{', '.join(f'loop{i}' for i in ls)}}}, {{{codes}}}}},")
    o += ["};",
          f"#define UFUNC_COUNT {len(rows)}",
          ""]
    text = "\n".join(o)
    path = pathlib.Path(argv[2])
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
