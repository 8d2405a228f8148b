"""ctypes machinery shared by the calvora and norvale modules.

A module hands its signature table to `bind`, with the wrappers it writes
itself (ordinary functions, for the exports whose pointers need more than the
generic rules); `bind` writes the generic wrapper of every other export from
its signature.  Arguments are checked and converted here (a wrong kind raises
TypeError naming the export), outputs the C function writes through pointers
come back as return values, and the shared library is looked up at the first
call (or by `Library.load`).
"""
import ctypes
import inspect
import keyword
import operator
import os
import pathlib
import struct
import sys
import sysconfig
import threading
import typing
from collections import namedtuple

__all__ = ["Library", "bind", "record_types", "Sample", "Text"]

# What the statistics exports take, and what the text arguments take (None is
# the null text, which the libraries read as documented).
Sample = typing.Sequence[float]
Text = typing.Union[str, bytes, None]

_INT_RANGE = {
    "int8_t": (-(1 << 7), (1 << 7) - 1),
    "int32_t": (-(1 << 31), (1 << 31) - 1),
    "uint32_t": (0, (1 << 32) - 1),
    "int64_t": (-(1 << 63), (1 << 63) - 1),
    "uint64_t": (0, (1 << 64) - 1),
}
_SCALAR_CTYPE = {
    "double": ctypes.c_double, "float": ctypes.c_float, "int8_t": ctypes.c_int8,
    "int32_t": ctypes.c_int32, "uint32_t": ctypes.c_uint32, "int64_t": ctypes.c_int64, "uint64_t": ctypes.c_uint64,
}


# ---------------------------------------------------------------- the library

class Library:
    """The shared library of one module, loaded at first use.

    Search order: the path given to `load`; the environment variable (e.g.
    CALVORA_LIBRARY, a file or a directory); the package's own directory; the
    library directories of the Python installation (sys.prefix/lib and the
    like); the system loader's path (LD_LIBRARY_PATH, the ld.so cache).
    """

    def __init__(self, name, env, package_dir, configure):
        self.name = name                  # "calvora"
        self.env = env                    # "CALVORA_LIBRARY"
        self.package_dir = pathlib.Path(package_dir)
        self._configure = configure       # sets argtypes/restype on a CDLL
        self._lock = threading.Lock()
        self._cdll = None
        self._bound = set()
        self.path = None

    def file_names(self):
        if sys.platform == "win32":
            return [f"{self.name}.dll"]
        if sys.platform == "darwin":
            return [f"lib{self.name}.dylib", f"lib{self.name}.1.dylib"]
        return [f"lib{self.name}.so", f"lib{self.name}.so.1"]

    def _install_dirs(self):
        dirs = []
        # <prefix>/lib/pythonX.Y/site-packages/<package>: the prefix's own lib
        if self.package_dir.parent.name in ("site-packages", "dist-packages"):
            dirs.append(self.package_dir.parents[2])
        for prefix in (sys.prefix, sys.base_prefix, sys.exec_prefix):
            dirs.append(pathlib.Path(prefix) / "lib")
            multiarch = sysconfig.get_config_var("MULTIARCH")
            if multiarch:
                dirs.append(pathlib.Path(prefix) / "lib" / multiarch)
            dirs.append(pathlib.Path(prefix) / "lib64")
        libdir = sysconfig.get_config_var("LIBDIR")
        if libdir:
            dirs.append(pathlib.Path(libdir))
        out = []
        for d in dirs:
            if d not in out:
                out.append(d)
        return out

    def _open(self, path):
        cdll = ctypes.CDLL(str(path))
        self._configure(cdll)
        self._forget()
        self._cdll, self.path = cdll, str(path)
        return cdll

    def _in_dir(self, directory):
        for n in self.file_names():
            p = pathlib.Path(directory) / n
            if p.is_file():
                return p
        return None

    def load(self, path=None):
        """Load the library (from `path` if given) and return the ctypes handle.

        Raises OSError that lists every place looked in when nothing is found.
        """
        with self._lock:
            if path is not None:
                p = pathlib.Path(path)
                found = self._in_dir(p) if p.is_dir() else p
                if found is None or not found.exists():
                    raise OSError(f"cannot load the {self.name} library: {path} does not exist"
                                  + (" or holds none of " + ", ".join(self.file_names()) if p.is_dir() else ""))
                return self._open(found)
            if self._cdll is not None:
                return self._cdll
            looked = []
            value = os.environ.get(self.env)
            if value:
                p = pathlib.Path(value)
                found = self._in_dir(p) if p.is_dir() else (p if p.exists() else None)
                if found is None:
                    raise OSError(f"cannot load the {self.name} library: {self.env}={value} "
                                  + ("holds none of " + ", ".join(self.file_names()) if p.is_dir()
                                     else "does not exist"))
                return self._open(found)
            looked.append(f"{self.env} (not set)")
            for d in [self.package_dir] + self._install_dirs():
                found = self._in_dir(d)
                if found is not None:
                    return self._open(found)
                looked.append(str(d))
            errors = []
            for n in self.file_names():
                try:
                    return self._open(n)
                except OSError as e:
                    errors.append(str(e))
            looked.append("the system loader path (LD_LIBRARY_PATH, ld.so cache): " + "; ".join(errors))
            raise OSError(f"cannot find the {self.name} library ({' or '.join(self.file_names())}); looked in:\n  "
                          + "\n  ".join(looked)
                          + f"\nSet {self.env} to the library's path or call {self.name}.load_library(path).")

    def __getattr__(self, name):
        # First use of an export: load, then keep the function as an attribute.
        if name.startswith("__"):
            raise AttributeError(name)
        cdll = self.load()
        try:
            fn = getattr(cdll, name)
        except AttributeError:
            raise OSError(f"{self.path} has no export {name}: the library is older than this binding") from None
        with self._lock:
            if self._cdll is cdll:
                setattr(self, name, fn)
                self._bound.add(name)
        return fn

    def reset(self):
        """Forget the loaded library and the functions taken from it."""
        with self._lock:
            self._forget()

    def _forget(self):
        for k in self._bound:
            self.__dict__.pop(k, None)
        self._bound.clear()
        self._cdll, self.path = None, None


def public_loaders(lib, module):
    """The package's load_library and library_path over `lib` (a Library)."""
    def load_library(path: "str | os.PathLike[str] | None" = None) -> ctypes.CDLL:
        return lib.load(path)

    def library_path() -> str:
        lib.load()
        return lib.path

    load_library.__doc__ = (f"Load lib{lib.name}, from `path` (a file or a directory) if given, else by the "
                            "search order.\n\n    Returns the ctypes handle.  Raises OSError naming every "
                            "place looked in.\n    ")
    library_path.__doc__ = "Path of the loaded library (loading it if needed)."
    for fn in (load_library, library_path):
        fn.__module__ = module
        fn.__qualname__ = fn.__name__
    return load_library, library_path


# ------------------------------------------------------------ value records


def record_types(layouts, docs, module):
    """ctypes Structures and read-only value classes (named tuples) of the records.

    Fields whose names end in '_' are padding the C record keeps; the value
    classes leave them out.
    """
    structs, values = {}, {}
    for name, fields in layouts.items():
        struct = type(name + "Struct", (ctypes.Structure,),
                      {"_fields_": [(f, _SCALAR_CTYPE[t]) for t, f, _ in fields]})
        public = [(t, f, d) for t, f, d in fields if not f.endswith("_")]
        cls = namedtuple(name, [f for _, f, _ in public], module=module)
        cls.__doc__ = docs.get(name, name) + "\n\nFields:\n" + "\n".join(
            f"    {f} ({'float' if t == 'double' else 'int'}){': ' + d if d else ''}" for t, f, d in public)
        cls.__annotations__ = {f: float if t == "double" else int for t, f, _ in public}
        if name == "Complex":
            def __complex__(self) -> complex:
                return complex(self.re, self.im)
            cls.__complex__ = __complex__
        for t, f, d in public:
            getattr(cls, f).__doc__ = f"{d or f} ({'float' if t == 'double' else 'int'})"
        structs[name], values[name] = struct, cls
    return structs, values


# -------------------------------------------------------------- conversions

def _fail(export, param, want, value):
    return TypeError(f"{export}() argument '{param}' must be {want}, not {type(value).__name__}")


def real(v, export, param):
    if type(v) is float:
        return v
    if isinstance(v, (str, bytes, bytearray)) or not (hasattr(type(v), "__float__") or hasattr(type(v), "__index__")):
        raise _fail(export, param, "a real number", v)
    try:
        return float(v)
    except TypeError:
        raise _fail(export, param, "a real number", v) from None
    except OverflowError:
        raise OverflowError(f"{export}() argument '{param}' is too large for a double") from None


def integer(v, export, param, ctype):
    try:
        i = operator.index(v)
    except TypeError:
        raise _fail(export, param, "an integer", v) from None
    lo, hi = _INT_RANGE[ctype]
    if not lo <= i <= hi:
        # a huge value is named by its size: printing it may be refused (int_max_str_digits) or take long
        shown = str(i) if i.bit_length() <= 256 else \
            f"{'a negative' if i < 0 else 'an'} integer of {i.bit_length()} bits"
        raise OverflowError(f"{export}() argument '{param}' = {shown} is outside the range of {ctype} ({lo} to {hi})")
    return i


def refuse_masked(obj, export, param):
    """numpy masked arrays hand their data to a buffer with the mask left behind: refused."""
    if getattr(obj, "mask", None) is not None and type(obj).__module__.startswith("numpy.ma"):
        raise TypeError(f"{export}() argument '{param}' is a masked array, whose masked values the library "
                        "would read as data; pass values.compressed() to leave them out, or values.filled(x)")


def int64_buffer(obj, export, param):
    """A ctypes int64 array over the memory of a writable contiguous int64 buffer."""
    refuse_masked(obj, export, param)
    try:
        mv = memoryview(obj)
    except TypeError:
        raise _fail(export, param, "a writable int64 buffer", obj) from None
    fmt = mv.format.lstrip("@=" + ("<" if sys.byteorder == "little" else ">"))
    if fmt not in ("q", "l") or mv.itemsize != 8 or not mv.c_contiguous or mv.readonly:
        raise TypeError(f"{export}() argument '{param}' must be a writable contiguous int64 buffer, "
                        f"got format {mv.format!r}{', read-only' if mv.readonly else ''}"
                        f"{'' if mv.c_contiguous else ', not contiguous'}")
    return (ctypes.c_int64 * (mv.nbytes // 8)).from_buffer(mv.cast("B"))


def to_complex(v, export, param):
    if type(v) is complex:
        return v
    t = type(v)
    if isinstance(v, (str, bytes, bytearray)) or not any(
            hasattr(t, a) for a in ("__complex__", "__float__", "__index__")):
        raise _fail(export, param, "a complex number", v)
    try:
        return complex(v)
    except TypeError:
        raise _fail(export, param, "a complex number", v) from None


def text(v, export, param):
    if v is None:
        return None
    if isinstance(v, str):
        try:
            b = v.encode("ascii")
        except UnicodeEncodeError:
            raise ValueError(f"{export}() argument '{param}' must be ASCII text, got {v!r}") from None
    elif isinstance(v, (bytes, bytearray, memoryview)):
        b = bytes(v)
    else:
        raise _fail(export, param, "str or bytes", v)
    if b"\0" in b:
        raise ValueError(f"{export}() argument '{param}' holds a NUL character")
    return b


_D_FORMATS = {"d", "@d", "=d", "<d" if sys.byteorder == "little" else ">d"}
_NUMERIC = set("bBhHiIlLqQnNfde?")


class SampleArg:
    """A sample passed to C: `ptr` and `n` (doubles); `finish` writes a sort back."""

    __slots__ = ("ptr", "n", "_obj", "_mv", "_arr", "_back")

    def __init__(self, obj, export, param, writes, second=None):
        self._obj, self._mv, self._back = obj, None, None
        refuse_masked(obj, export, param)
        if second is not None:
            refuse_masked(second, export, "y")
        arr = None
        if second is not None:
            x = _doubles(obj, export, param)
            y = _doubles(second, export, "y")
            if len(x) != len(y):
                raise ValueError(f"{export}() needs as many y values as x values, got {len(x)} and {len(y)}")
            arr = (ctypes.c_double * (len(x) + len(y)))(*x, *y)
        elif isinstance(obj, (str, bytes, bytearray)):
            raise _fail(export, param, "a sequence of real numbers or a float64 buffer", obj)
        else:
            try:
                mv = memoryview(obj)
            except TypeError:
                mv = None
            if mv is not None:
                arr = self._from_buffer(mv, export, param, writes)
            else:
                arr = _doubles(obj, export, param)
                if writes and isinstance(obj, list):
                    self._back = "list"
        self._arr = arr
        self.n = len(arr)
        self.ptr = arr if len(arr) else (ctypes.c_double * 1)()

    def _from_buffer(self, mv, export, param, writes):
        fmt = mv.format
        if mv.ndim == 0:
            raise _fail(export, param, "a sequence of real numbers or a float64 buffer", self._obj)
        if fmt in _D_FORMATS and mv.c_contiguous:
            flat = mv.cast("B") if mv.ndim != 1 or fmt != "d" else mv
            n = mv.nbytes // 8
            if not mv.readonly:
                # the caller's memory itself: no copy, and a sort is seen by the caller
                self._mv = mv
                return (ctypes.c_double * n).from_buffer(flat)
            return (ctypes.c_double * n).from_buffer_copy(flat)
        if fmt.lstrip("@=<>!") not in _NUMERIC or len(fmt.lstrip("@=<>!")) != 1:
            raise TypeError(f"{export}() argument '{param}' must hold real numbers, not buffer format {fmt!r}")
        # any other layout or number format: the values, in C order, as doubles
        values = [v[0] for v in struct.iter_unpack(fmt, mv.tobytes())]
        arr = (ctypes.c_double * len(values))(*values)
        if writes and fmt in _D_FORMATS and mv.ndim == 1 and not mv.readonly:
            self._mv, self._back = mv, "strided"
        return arr

    def finish(self):
        if self._back == "list":
            self._obj[:] = list(self._arr)
        elif self._back == "strided":
            for i, v in enumerate(self._arr):
                self._mv[i] = v
        self._mv = None
        self._arr = None

    def sorted_values(self):
        """What ArrSort gives back: the caller's object when it was sorted in place."""
        if self._back is not None or self._mv is not None:
            return self._obj
        return list(self._arr)


def _doubles(obj, export, param):
    if isinstance(obj, (str, bytes, bytearray)):
        raise _fail(export, param, "a sequence of real numbers", obj)
    try:
        seq = obj if isinstance(obj, (list, tuple)) else list(obj)
    except TypeError:
        raise _fail(export, param, "a sequence of real numbers or a float64 buffer", obj) from None
    try:
        return (ctypes.c_double * len(seq))(*seq)
    except TypeError:
        bad = next((v for v in seq if not (hasattr(type(v), "__float__") or hasattr(type(v), "__index__"))
                    or isinstance(v, (str, bytes))), None)
        raise TypeError(f"{export}() argument '{param}' must hold real numbers, "
                        f"found {type(bad).__name__}") from None


# ---------------------------------------------------------- writing wrappers

_PY_TYPE = {"double": "float", "float": "float", "int8_t": "int", "int32_t": "int", "uint32_t": "int",
            "int64_t": "int", "uint64_t": "int"}


def c_signature(ret, params, name):
    args = ", ".join(f"{t}{'' if t.endswith('*') else ' '}{n}" for t, n in params) or "void"
    return f"{ret}{'' if ret.endswith('*') else ' '}{name}({args})"


def bind(namespace, exports, lib, special, structs=None):
    """Put the wrapper of every export into `namespace`; returns their names.

    `special` maps an export name to its wrapper, an ordinary function written
    for the exports whose pointers need more than the generic rules (its
    docstring says what it returns).  Every other export gets a generic
    wrapper, written here from its signature: numbers in, numbers out, a const
    Complex * takes a complex, a Complex * result comes back as complex.  Each
    wrapper's doc is the header's line, the wrapper's note and the C signature.
    """
    structs = structs or {}
    env = {"_lib": lib, "_real": real, "_int": integer, "_cx": to_complex, "_text": text,
           "_ct": ctypes, "Text": Text, "nan": float("nan")}
    for rname, st in structs.items():
        env["_" + rname] = st
    sources, docs, notes = [], {}, {}
    for name, ret, cparams, doc in exports:
        if name in special:
            notes[name] = inspect.cleandoc(special[name].__doc__ or "")
        else:
            # a C parameter named like a Python keyword (lambda) gets a trailing '_'
            params = tuple((t, p + "_" if keyword.iskeyword(p) else p) for t, p in cparams)
            pyparams, body, rann, notes[name] = _generic(name, ret, params)
            sources.append(f"def {name}({', '.join(pyparams)}) -> {rann}:\n"
                           + "".join(f"    {line}\n" for line in body))
        docs[name] = "\n\n".join(p for p in (doc, notes[name], f"C: {c_signature(ret, cparams, name)}") if p)
    # the generic wrappers in one compilation: importing stays quick
    exec(compile("\n".join(sources), f"<{lib.name} binding>", "exec"), env)
    for name, doc in docs.items():
        fn = special[name] if name in special else env.pop(name)
        fn.__module__ = namespace["__name__"]
        fn.__doc__ = doc
        namespace[name] = fn
    return list(docs)


def _generic(name, ret, params):
    pyparams, conv, cargs, outs = [], [], [], []
    for t, p in params:
        # every argument is checked before the library is touched
        if t in _PY_TYPE:
            pyparams.append(f"{p}: {_PY_TYPE[t]}")
            if t in ("double", "float"):
                conv.append(f"_v_{p} = _real({p}, {name!r}, {p!r})")
            else:
                conv.append(f"_v_{p} = _int({p}, {name!r}, {p!r}, {t!r})")
            cargs.append(f"_v_{p}")
        elif t == "const char *":
            pyparams.append(f"{p}: Text")
            conv.append(f"_v_{p} = _text({p}, {name!r}, {p!r})")
            cargs.append(f"_v_{p}")
        elif t == "const Complex *":
            pyparams.append(f"{p}: complex")
            conv.append(f"_v_{p} = _cx({p}, {name!r}, {p!r})")
            cargs.append(f"_ct.byref(_Complex(_v_{p}.real, _v_{p}.imag))")
        elif t == "Complex *":
            conv.append(f"_v_{p} = _Complex(nan, nan)")
            cargs.append(f"_ct.byref(_v_{p})")
            outs.append((f"complex(_v_{p}.re, _v_{p}.im)", "complex"))
        else:
            raise ValueError(f"{name}: no generic rule for parameter kind {t!r}; give it a special entry")
    call = f"_lib.{name}({', '.join(cargs)})"
    if ret == "void":
        body = conv + [call]
        if not outs:
            return pyparams, body, "None", ""
        if len(outs) == 1:
            return pyparams, body + [f"return {outs[0][0]}"], outs[0][1], ""
        return pyparams, body + [f"return ({', '.join(o for o, _ in outs)})"], "tuple", ""
    if outs:
        raise ValueError(f"{name}: a result and outputs need a special entry")
    rann = {"const char *": "str"}.get(ret, _PY_TYPE.get(ret))
    if ret == "const char *":
        return pyparams, conv + [f"_r = {call}", "return None if _r is None else _r.decode('latin-1')"], rann, ""
    return pyparams, conv + [f"return {call}"], rann, ""


def configure(cdll, exports, structs):
    """Set argtypes and restype of every export the library has."""
    def ctype(t):
        if t in _SCALAR_CTYPE:
            return _SCALAR_CTYPE[t]
        if t == "void":
            return None
        if t == "const char *":
            return ctypes.c_char_p
        if t == "char *":
            return ctypes.POINTER(ctypes.c_char)
        base = t.replace("const ", "").replace(" *", "")
        if base in structs:
            return ctypes.POINTER(structs[base])
        return ctypes.POINTER(_SCALAR_CTYPE[base])
    for name, ret, params, _ in exports:
        fn = getattr(cdll, name, None)
        if fn is None:
            continue
        fn.argtypes = [ctype(t) for t, _ in params]
        fn.restype = ctypes.c_void_p if ret == "double *" else ctype(ret)
