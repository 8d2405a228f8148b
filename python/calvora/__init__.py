"""calvora: numeric functions of the libcalvora shared library.

Every export of the library is a function of this module under the same name
(`ACos`, `BetaInc`, `NormCDF`, `ggT`, ...): it takes Python numbers and gives
Python numbers back, with the library's guard values (0, -1.0, +-1e+31, NaN)
where an argument is outside the function's domain.  A wrong kind of argument
raises TypeError and an integer outside its C type raises OverflowError, both
naming the export.

Beyond plain numbers:

* complex exports (`CAdd`, `CSin`, ...) take and return Python complex; where
  the library leaves its result record untouched (`CDiv` by zero, `CACoth`
  for |Re z| <= 1, `CATanh` for |Re z| >= 1) the result is nan+nanj;
* `DMS` returns a `DmsAngle`, `Diag` a `MachineParams`: read-only value
  records (named tuples); `DMS2` takes a `DmsAngle` or any 4 numbers;
* the statistics exports take any sequence of floats or a buffer
  (array('d'), a numpy array).  A contiguous float64 buffer is passed without
  copying; `ArrSort`, `ArrMed`, `_ArrayModus` and `_ArrayQuantile` sort it in
  place as the library does (a list gets the sorted values back as well).
  Paired exports (`_ArraySlope`, ...) take x then y in one sample of 2n
  values, or x and y as two arguments;
* `Primes`, `Fctr`, `CFrac` and `Rat` return lists and tuples of what the
  export wrote; `Bin`, `Oct`, `Hex` return str; `Dec` takes str or bytes;
* `_FrExp`, `_LdExp` and `Swap` return the values they write through their
  pointers as a tuple.

The library is loaded at the first call.  It is looked for at the path given
to `load_library`, then at $CALVORA_LIBRARY, in this package's directory, in
the Python installation's library directories and on the system loader's path.
"""
import ctypes as _ct
import os as _os
import pathlib as _pathlib
import sys as _sys

from . import _binding
from ._signatures import EXPORTS as _EXPORTS, PAIRED as _PAIRED, RECORDS as _RECORDS, room as _room

__version__ = "1.0.0"

_RECORD_DOCS = {
    "Complex": "A complex value re + i*im, as the library's Complex record holds it.",
    "DmsAngle": "An angle in whole degrees, minutes and seconds and thousandths of a second\n"
                "(every field carries the sign of the angle), as DMS fills it.",
    "MachineParams": "The floating-point parameters of the machine, as Diag fills them.",
}
_STRUCTS, _VALUES = _binding.record_types(_RECORDS, _RECORD_DOCS, __name__)
Complex = _VALUES["Complex"]
DmsAngle = _VALUES["DmsAngle"]
MachineParams = _VALUES["MachineParams"]

_lib = _binding.Library("calvora", "CALVORA_LIBRARY", _pathlib.Path(__file__).parent,
                        lambda cdll: _binding.configure(cdll, _EXPORTS, _STRUCTS))

_SORT_NOTE = ("Sorts `values` in place, as the library does: a writable contiguous float64 buffer "
              "(array('d'), a numpy float64 array) is sorted where it lies and a list gets the sorted "
              "values back; other inputs (tuples, read-only or non-float64 buffers, iterables) are "
              "copied and left as they are.")
_SAMPLE_NOTE = ("`values`: a sequence of real numbers or a buffer of them; a contiguous float64 "
                "buffer is read where it lies, without a copy.")


def _sample_export(name, ret, params):
    writes = any(t == "double *" for t, _ in params)
    paired = name in _PAIRED
    pyparams, cargs, scalars = [], [], []
    for t, p in params:
        if t in ("const double *", "double *"):
            pyparams.append(f"{p}: Sample")
            cargs.append("_s.ptr")
        elif t == "uint64_t":
            cargs.append("_s.n // 2" if paired else "_s.n")
        else:
            pyparams.append(f"{p}: float")
            scalars.append(f"_v_{p} = _real({p}, {name!r}, {p!r})")
            cargs.append(f"_v_{p}")
    body = scalars
    if paired:
        pyparams.append("y: Optional[Sample] = None")
        body.append(f"_s = _Sample(values, {name!r}, 'values', False, y)")
        body.append("if _s.n % 2:")
        body.append(f"    raise ValueError('{name}() needs x values followed by as many y values, got ' "
                    "+ str(_s.n) + ' values')")
    else:
        body.append(f"_s = _Sample(values, {name!r}, 'values', {writes})")
    call = f"_lib.{name}({', '.join(cargs)})"
    if ret == "double *":
        body += ["try:", f"    {call}", "    return _s.sorted_values()", "finally:", "    _s.finish()"]
        rann = "Sample"
    else:
        body += ["try:", f"    return {call}", "finally:", "    _s.finish()"]
        rann = "float"
    note = _SORT_NOTE if writes else _SAMPLE_NOTE
    if paired:
        note = ("`values`: x[0..n-1] then y[0..n-1], 2n real numbers in a sequence or buffer; or give "
                "x as `values` and y as `y`.")
    return pyparams, body, rann, note


def _primes_room(n):
    return max(_room("Primes", "out", n=n), 1)


def _flush_c_stdout():
    _sys.stdout.flush()
    try:
        _ct.CDLL(None).fflush(None)
    except (OSError, AttributeError):
        pass


def _special(name, ret, params):
    """(python parameters, body lines, return annotation, doc note) of an export, or None."""
    n = repr(name)
    if name == "Primes":
        return (["n: int"],
                [f"_n = _int(n, {n}, 'n', 'uint64_t')", "_room = _primes_room(_n)",
                 "try:", "    _out = (_ct.c_int64 * _room)()", "except (MemoryError, OverflowError):",
                 "    raise MemoryError(f'Primes({_n}) needs room for {_room} primes') from None",
                 f"_k = _lib.{name}(_n, _out)",
                 "if _k > _room: raise RuntimeError('Primes wrote more primes than there are')",
                 "return list(_out[:_k])"],
                "List[int]", "Returns the primes p <= n in ascending order (an empty list for n < 2).")
    if name == "Fctr":
        return (["n: int"],
                [f"_n = _int(n, {n}, 'n', 'uint64_t')", f"_out = (_ct.c_int64 * _room({n}, 'out'))()",
                 "_sys.stdout.flush()", f"_k = _lib.{name}(_n, _out)", "_flush_c_stdout()",
                 "return [(_out[2 * i], _out[2 * i + 1]) for i in range(_k)]"],
                "List[Tuple[int, int]]",
                "Returns the (prime, exponent) pairs; n = 0 and n = 1 give [(0, 0)].  The library's "
                "console lines go to the process's standard output, flushed before the call returns.")
    if name == "CFrac":
        return (["x: float"],
                [f"_x = _real(x, {n}, 'x')", f"_out = (_ct.c_int64 * _room({n}, 'out'))()", f"_k = _lib.{name}(_x, _out)",
                 "return list(_out[:_k])"],
                "List[int]", "Returns the partial quotients [a0, a1, ...]; an empty list where the export writes none.")
    if name == "Rat":
        return (["x: float", "k: int"],
                [f"_x = _real(x, {n}, 'x')", f"_j = _int(k, {n}, 'k', 'int32_t')", f"_out = (_ct.c_int32 * _room({n}, 'out'))()",
                 f"_k = _lib.{name}(_x, _j, _out)",
                 "return (_out[0], _out[1], _k)"],
                "Tuple[int, int, int]", "Returns (numerator, denominator, partial quotients used).")
    if name in ("Bin", "Oct", "Hex"):
        return (["n: int"],
                [f"_n = _int(n, {n}, 'n', 'int32_t')", f"_buf = _ct.create_string_buffer(_room({n}, 'buf'))",
                 f"_k = _lib.{name}(_n, _buf)",
                 "return _buf.raw[:_k].decode('ascii')"],
                "str", "Returns the digits as str (their count is its length).")
    if name == "_FrExp":
        return (["x: float"],
                [f"_x = _real(x, {n}, 'x')", "_e = _ct.c_int32(0)", f"_m = _lib.{name}(_x, _ct.byref(_e))",
                 "return (_m, _e.value)"],
                "Tuple[float, int]", "Returns (m, e).")
    if name == "_LdExp":
        return (["m: float", "e: int"],
                [f"_m = _ct.c_double(_real(m, {n}, 'm'))", f"_e = _ct.c_int32(_int(e, {n}, 'e', 'int32_t'))",
                 f"_r = _lib.{name}(_ct.byref(_m), _ct.byref(_e))", "return (_r, _m.value, _e.value)"],
                "Tuple[float, float, int]", "Returns (m * 2**e, the new m, the new e).")
    if name == "Swap":
        return (["a: float", "b: float"],
                [f"_a = _ct.c_double(_real(a, {n}, 'a'))", f"_b = _ct.c_double(_real(b, {n}, 'b'))",
                 f"_lib.{name}(_ct.byref(_a), _ct.byref(_b))", "return (_a.value, _b.value)"],
                "Tuple[float, float]", "Returns what the two operands hold afterwards: (b, a).")
    if name == "DMS":
        return (["x: float"],
                [f"_x = _real(x, {n}, 'x')", "_r = _DmsAngle()", f"_lib.{name}(_x, _ct.byref(_r))",
                 "return DmsAngle(_r.degrees, _r.minutes, _r.seconds, _r.milliseconds)"],
                "DmsAngle", "Returns the filled record (the export's own result is always 1).")
    if name == "DMS2":
        return (["r: Union[DmsAngle, Tuple[int, int, int, float]]"],
                [f"_r = _dms_struct(r, {n})", f"return _lib.{name}(_ct.byref(_r))"],
                "float", "`r`: a DmsAngle or any 4 numbers (degrees, minutes, seconds, milliseconds).")
    if name == "Diag":
        return ([],
                ["_p = _MachineParams()", f"_lib.{name}(_ct.byref(_p))",
                 "return MachineParams(*(getattr(_p, f) for f in MachineParams._fields))"],
                "MachineParams", "Returns the filled record.")
    if any(t in ("const double *", "double *") for t, _ in params) and ("uint64_t", "n") in params:
        return _sample_export(name, ret, params)
    return None


def _dms_struct(r, export):
    try:
        d, m, s, ms = r
    except (TypeError, ValueError):
        raise TypeError(f"{export}() argument 'r' must be a DmsAngle or 4 numbers, not "
                        f"{type(r).__name__}") from None
    return _STRUCTS["DmsAngle"](_binding.integer(d, export, "degrees", "int32_t"),
                                _binding.integer(m, export, "minutes", "int32_t"),
                                _binding.integer(s, export, "seconds", "int32_t"), 0,
                                _binding.real(ms, export, "milliseconds"))


# the exports whose pointers take more than the generic rules
_SPECIAL = {name: _special for name, ret, params, _ in _EXPORTS if _special(name, ret, params) is not None}

_NAMES = _binding.bind(globals(), _EXPORTS, _lib, _SPECIAL, _STRUCTS, _VALUES,
                       helpers={"_primes_room": _primes_room, "_room": _room, "_flush_c_stdout": _flush_c_stdout,
                                "_dms_struct": _dms_struct, "_sys": _sys})


def load_library(path: "str | _os.PathLike[str] | None" = None) -> _ct.CDLL:
    """Load libcalvora, from `path` (a file or a directory) if given, else by the search order.

    Returns the ctypes handle.  Raises OSError naming every place looked in.
    """
    return _lib.load(path)


def library_path() -> str:
    """Path of the loaded library (loading it if needed)."""
    _lib.load()
    return _lib.path


exports = tuple(_NAMES)
__all__ = sorted(_NAMES) + ["Complex", "DmsAngle", "MachineParams", "load_library", "library_path", "exports"]
