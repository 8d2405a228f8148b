#!/usr/bin/env python3
"""Write the C table of the numpy ufuncs of calvora's scalar exports.

    gen_ufuncs.py <include-dir> <output.h>

A scalar export takes numbers (or complex numbers, as `const Complex *`) and
gives one number (or fills one `Complex *` result).  For each distinct call
signature the header defines an inner loop over numpy's strided arrays; for
each export one row of kUfuncs: name, doc, numbers of inputs and outputs, the
loop and the numpy type codes.  The function itself is looked up by name in
the loaded library (the row's name) and handed to the loop as its data.  A
static assertion per export checks the loop's function type against the
export's declaration in the headers.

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
# the one-letter numpy codes, for the stubs and the docs
CHARS = {"double": "d", "float": "f", "int8_t": "b", "int32_t": "i", "uint32_t": "I", "int64_t": "q",
         "uint64_t": "Q", COMPLEX_IN: "D", COMPLEX_OUT: "D"}


# Scalar exports that make no ufunc, and why.
LEFT_OUT = {
    "Rnd": "its calls must not overlap, and numpy runs a ufunc's loop without the GIL, in any thread",
}


def scalar_exports(records):
    """[(record, input kinds, output kind)] of the calvora exports that make ufuncs, in table order."""
    out = []
    for r in records:
        if r["lib"] != "calvora" or r["name"] in LEFT_OUT:
            continue
        kinds = [p["type"] for p in r["params"]]
        ins = [k for k in kinds if k != COMPLEX_OUT]
        outs = [k for k in kinds if k == COMPLEX_OUT]
        if not ins or any(k not in NUMBERS and k != COMPLEX_IN for k in ins):
            continue
        if r["ret"] in NUMBERS and not outs:
            out.append((r, ins, r["ret"]))
        elif r["ret"] == "void" and len(outs) == 1 and kinds[-1] == COMPLEX_OUT:
            out.append((r, ins, COMPLEX_OUT))
    return out


def type_chars(ins, out):
    return "".join(CHARS[k] for k in ins) + "->" + CHARS[out]


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_decl(r):
    args = ", ".join(f"{p['type']}{'' if p['type'].endswith('*') else ' '}{p['name']}" for p in r["params"])
    return f"{r['ret']}{'' if r['ret'].endswith('*') else ' '}{r['name']}({args or 'void'})"


# The wide loop of an export takes int64 for its narrower integer parameters
# and float64 for float (what Python numbers and numpy's default arrays are);
# an integer outside the C type gives the result kind's invalid value.
WIDE = {"int32_t": "int64_t", "uint32_t": "int64_t", "uint64_t": "int64_t", "float": "double"}
RANGES = {"int32_t": ("INT32_MIN", "INT32_MAX"), "uint32_t": ("0", "UINT32_MAX"), "uint64_t": ("0", None)}
INVALID = {"double": "NAN", "float": "NAN", "int8_t": "INT8_MIN", "int32_t": "INT32_MIN",
           "int64_t": "INT64_MIN", "uint32_t": "0", "uint64_t": "0"}


def loop_source(idx, r, ins, out, wide):
    kinds = [p["type"] for p in r["params"]]
    fn_args = []
    for k in kinds:
        fn_args.append("const Complex *" if k == COMPLEX_IN else "Complex *" if k == COMPLEX_OUT else NUMBERS[k][1])
    ret = r["ret"] if r["ret"] in NUMBERS else "void"
    nin = len(ins)
    o = [f"typedef {ret} (*shape{idx}_fn)({', '.join(fn_args)});" if not wide else
         f"typedef shape{wide[0]}_fn shape{idx}_fn;",
         f"static void loop{idx}(char **args, const npy_intp *dims, const npy_intp *steps, void *data)",
         "{",
         f"    const shape{idx}_fn fn = (shape{idx}_fn)data;",
         "    int invalid = 0;",
         f"    char *p[{nin + 1}];",
         f"    for (int j = 0; j < {nin + 1}; ++j) p[j] = args[j];",
         "    for (npy_intp i = 0; i < dims[0]; ++i) {"]
    call_args, checks, j = [], [], 0
    for k in kinds:
        if k == COMPLEX_OUT:
            call_args.append("&r")
        elif k == COMPLEX_IN:
            call_args.append(f"(const Complex *)p[{j}]")
            j += 1
        elif wide and k in WIDE:
            src = NUMBERS[WIDE[k]][1]
            if k in RANGES:
                lo, hi = RANGES[k]
                o.append(f"        const {src} a{j} = *(const {src} *)p[{j}];")
                checks.append(f"a{j} < {lo}" + (f" || a{j} > {hi}" if hi else ""))
                call_args.append(f"({NUMBERS[k][1]})a{j}")
            else:
                call_args.append(f"({NUMBERS[k][1]})*(const {src} *)p[{j}]")
            j += 1
        else:
            call_args.append(f"*(const {NUMBERS[k][1]} *)p[{j}]")
            j += 1
    call = f"fn({', '.join(call_args)})"
    if out == COMPLEX_OUT:
        # the export may leave its result alone: what it leaves is nan+nanj; a
        # local record, because out= may be one of the inputs
        body = ["Complex r = {NAN, NAN};", f"{call};", f"*(Complex *)p[{nin}] = r;"]
        bad = [f"*(Complex *)p[{nin}] = (Complex){{NAN, NAN}};"]
    else:
        body = [f"*({NUMBERS[out][1]} *)p[{nin}] = {call};"]
        bad = [f"*({NUMBERS[out][1]} *)p[{nin}] = {INVALID[out]};"]
    if checks:
        o.append(f"        if ({' || '.join(checks)}) {{")
        o += ["            " + line for line in bad] + ["            invalid = 1;", "        } else {"]
        o += ["            " + line for line in body] + ["        }"]
    else:
        o += ["        " + line for line in body]
    o += [f"        for (int j = 0; j < {nin + 1}; ++j) p[j] += steps[j];",
          "    }",
          "    LoopDone(invalid);",
          "}",
          ""]
    return o


def loops_of(ins, out):
    """The numpy types of an export's loops: its own, then the wide one if it differs."""
    own = [k for k in ins] + [out]
    wide = [WIDE.get(k, k) for k in ins] + [out]
    return [own] if wide == own else [own, wide]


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
    for r, ins, out in rows:
        key = (r["ret"], tuple(p["type"] for p in r["params"]))
        if key not in shapes:
            shapes[key] = len(shapes)
            o += loop_source(shapes[key], r, ins, out, None)
            if len(loops_of(ins, out)) > 1:
                shapes[key + ("wide",)] = len(shapes)
                o += loop_source(shapes[key + ("wide",)], r, ins, out, (shapes[key],))
        loops.append([shapes[key]] + ([shapes[key + ("wide",)]] if key + ("wide",) in shapes else []))
    o.append("/* each export's declaration has the type its loop calls */")
    for (r, ins, out), ls in zip(rows, loops):
        o.append(f"_Static_assert(__builtin_types_compatible_p(__typeof__(&{r['name']}), shape{ls[0]}_fn), "
                 f"{c_string(r['name'] + ': declaration and loop differ')});")
    most = max(len(ins) + 1 for _, ins, _ in rows)
    o += ["",
          f"#define UFUNC_MAX_ARGS {most}",
          "struct UfuncExport {",
          "    const char *name;",
          "    const char *doc;",
          "    int nin;",
          "    int nloops;",
          "    PyUFuncGenericFunction loops[2];",
          "    char types[2 * UFUNC_MAX_ARGS];",
          "};",
          "",
          "static const struct UfuncExport kUfuncs[] = {"]
    for (r, ins, out), ls in zip(rows, loops):
        def code(k):
            return "NPY_CDOUBLE" if k in (COMPLEX_IN, COMPLEX_OUT) else NUMBERS[k][0]
        codes = ", ".join(code(k) for types in loops_of(ins, out) for k in types)
        names = ", ".join(p["name"] for p in r["params"] if p["type"] != COMPLEX_OUT)
        sigs = ", ".join(type_chars(types[:-1], types[-1]) for types in loops_of(ins, out))
        doc = f"{r['name']}({names}) [{sigs}]\n\n{r['doc']}\n\nC: {c_decl(r)}"
        o.append(f"    {{{c_string(r['name'])}, {c_string(doc).replace(chr(10), chr(92) + 'n')}, {len(ins)}, "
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
