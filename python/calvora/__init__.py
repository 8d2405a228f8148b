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
  export wrote (`Primes(n, out=buffer)` writes into an int64 buffer instead;
  where the list would not fit in memory it raises MemoryError first);
  `Bin`, `Oct`, `Hex` return str; `Dec` takes str or bytes;
* numpy masked arrays are refused (TypeError naming the export): their
  buffers hold the masked values too;
* `_FrExp`, `_LdExp` and `Swap` return the values they write through their
  pointers as a tuple.

`calvora.ufunc` gives the exports that take and give numbers as numpy ufuncs
(where the compiled extension was built).

The library is loaded at the first call.  It is looked for at the path given
to `load_library`, then at $CALVORA_LIBRARY, in this package's directory, in
the Python installation's library directories and on the system loader's path.
"""
import ctypes as _ct
import math as _math
import os as _os
import pathlib as _pathlib
import sys as _sys
import typing as _typing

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

_real, _int = _binding.real, _binding.integer
_Any, _List, _Optional, _Tuple, _Union = _typing.Any, _typing.List, _typing.Optional, _typing.Tuple, _typing.Union
_Sample = _binding.Sample

# ------------------------------------------------------------ the samples

_SORT_NOTE = ("Sorts `values` in place, as the library does: a writable contiguous float64 buffer "
              "(array('d'), a numpy float64 array) is sorted where it lies and a list gets the sorted "
              "values back; other inputs (tuples, read-only or non-float64 buffers, iterables) are "
              "copied and left as they are.")
_SAMPLE_NOTE = ("`values`: a sequence of real numbers or a buffer of them; a contiguous float64 "
                "buffer is read where it lies, without a copy.")
_PAIRED_NOTE = ("`values`: x[0..n-1] then y[0..n-1], 2n real numbers in a sequence or buffer; or give "
                "x as `values` and y as `y`.")


def _named(fn, name, note):
    """fn under the export's name (in messages and tracebacks too), its doc note set."""
    fn.__name__ = fn.__qualname__ = name
    fn.__code__ = fn.__code__.replace(co_name=name)
    fn.__doc__ = note
    return fn


def _on_sample(name, s, *args, n=None):
    """The export called on the sample s, the further args and its count n (s.n by default)."""
    try:
        return getattr(_lib, name)(s.ptr, *args, s.n if n is None else n)
    finally:
        s.finish()


def _sample_function(name, ret, params):
    """The wrapper of an export that takes (values, n): one sample, sorted or read, or a paired one."""
    writes = params[0][0] == "double *"
    if name in _PAIRED:
        def paired(values: _Sample, y: _Optional[_Sample] = None) -> float:
            s = _binding.SampleArg(values, name, "values", False, y)
            if s.n % 2:
                raise ValueError(f"{name}() needs x values followed by as many y values, got {s.n} values")
            return _on_sample(name, s, n=s.n // 2)
        return _named(paired, name, _PAIRED_NOTE)
    if ret == "double *":
        def sort(values: _Sample) -> _Sample:
            s = _binding.SampleArg(values, name, "values", True)
            try:
                getattr(_lib, name)(s.ptr, s.n)
                return s.sorted_values()    # before finish, which lets go of the values
            finally:
                s.finish()
        return _named(sort, name, _SORT_NOTE)

    def sample(values: _Sample) -> float:
        return _on_sample(name, _binding.SampleArg(values, name, "values", writes))
    return _named(sample, name, _SORT_NOTE if writes else _SAMPLE_NOTE)


def _ArrayConfidence(values: _Sample, alpha: float) -> float:
    a = _real(alpha, "_ArrayConfidence", "alpha")
    return _on_sample("_ArrayConfidence", _binding.SampleArg(values, "_ArrayConfidence", "values", False), a)


def _ArrayQuantile(values: _Sample, p: float) -> float:
    q = _real(p, "_ArrayQuantile", "p")
    return _on_sample("_ArrayQuantile", _binding.SampleArg(values, "_ArrayQuantile", "values", True), q)


_ArrayConfidence.__doc__ = _SAMPLE_NOTE
_ArrayQuantile.__doc__ = _SORT_NOTE

# ------------------------------------------------------------ the lists


def _primes_room(n):
    return max(_room("Primes", "out", n=n), 1)


def _available_memory():
    """Bytes of memory the system can give without swapping, or None where it does not say."""
    try:
        with open("/proc/meminfo", encoding="ascii") as f:
            for line in f:
                if line.startswith("MemAvailable:"):
                    return int(line.split()[1]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    try:
        return _os.sysconf("SC_AVPHYS_PAGES") * _os.sysconf("SC_PAGE_SIZE")
    except (AttributeError, ValueError, OSError):
        return None


def _gb(nbytes):
    for unit in ("GB", "TB", "PB", "EB"):
        if nbytes < 999.5e9 or unit == "EB":
            return f"{nbytes / 1e9:.3g} {unit}"
        nbytes /= 1000


def Primes(n: int, out: _Optional[_Any] = None) -> _Union[_List[int], int]:
    """Returns the primes p <= n in ascending order (an empty list for n < 2).

    With `out`, a writable int64 buffer (a numpy int64 array, array('q')) with
    room for PrimeCountBound(n) of them (calvora._signatures: about
    1.25506 n / ln n), writes them there and returns their number.  Where the list would not fit in the memory available, raises
    MemoryError with the size before allocating anything.
    """
    n = _int(n, "Primes", "n", "uint64_t")
    room = _primes_room(n)
    if out is not None:
        buf = _binding.int64_buffer(out, "Primes", "out")
        if len(buf) < room:
            raise ValueError(f"Primes({n}) needs an out buffer of at least {room} int64 elements "
                             f"(the bound on the number of primes up to n), got {len(buf)}")
        return _lib.Primes(n, buf)
    # the output buffer, then a list of as many ints: 32 bytes an int object and
    # 8 a slot, and the allocator's own (Primes(10**10) took about 26 GB)
    count = 0 if n < 2 else int(n / max(_math.log(n) - 1.0, 1.0))
    need = 8 * room + 48 * count
    avail = _available_memory()
    # a margin for the rest of the process and the system
    if avail is not None and need > 0.8 * avail:
        raise MemoryError(f"Primes({n}) would need about {_gb(need)} (about {count} primes: a buffer of {room} "
                          f"int64 and a list of the primes), more than 80% of the {_gb(avail)} available; pass out= "
                          f"(a writable int64 buffer of {room} elements) to keep only the buffer")
    try:
        buf = (_ct.c_int64 * room)()
    except (MemoryError, OverflowError):
        raise MemoryError(f"Primes({n}) needs a buffer of {room} int64 ({_gb(8 * room)})") from None
    k = _lib.Primes(n, buf)
    if k > room:
        raise RuntimeError("Primes wrote more primes than there are")
    return buf[:k]


def _flush_c_stdout():
    _sys.stdout.flush()
    try:
        _ct.CDLL(None).fflush(None)
    except (OSError, AttributeError):
        pass


def Fctr(n: int) -> _List[_Tuple[int, int]]:
    """Returns the (prime, exponent) pairs; n = 0 and n = 1 give [(0, 0)].

    The library's console lines go to the process's standard output, flushed
    before the call returns.
    """
    v = _int(n, "Fctr", "n", "uint64_t")
    out = (_ct.c_int64 * _room("Fctr", "out"))()
    _sys.stdout.flush()
    k = _lib.Fctr(v, out)
    _flush_c_stdout()
    return [(out[2 * i], out[2 * i + 1]) for i in range(k)]


def CFrac(x: float) -> _List[int]:
    """Returns the partial quotients [a0, a1, ...]; an empty list where the export writes none."""
    v = _real(x, "CFrac", "x")
    out = (_ct.c_int64 * _room("CFrac", "out"))()
    k = _lib.CFrac(v, out)
    return list(out[:k])


def Rat(x: float, k: int) -> _Tuple[int, int, int]:
    """Returns (numerator, denominator, partial quotients used)."""
    v = _real(x, "Rat", "x")
    j = _int(k, "Rat", "k", "int32_t")
    out = (_ct.c_int32 * _room("Rat", "out"))()
    used = _lib.Rat(v, j, out)
    return (out[0], out[1], used)


def _digits_function(name):
    def digits(n: int) -> str:
        v = _int(n, name, "n", "int32_t")
        buf = _ct.create_string_buffer(_room(name, "buf"))
        k = getattr(_lib, name)(v, buf)
        return buf.raw[:k].decode("ascii")
    return _named(digits, name, "Returns the digits as str (their count is its length).")


# ------------------------------------------------ values through pointers

def _FrExp(x: float) -> _Tuple[float, int]:
    """Returns (m, e)."""
    v = _real(x, "_FrExp", "x")
    e = _ct.c_int32(0)
    m = _lib._FrExp(v, _ct.byref(e))
    return (m, e.value)


def _LdExp(m: float, e: int) -> _Tuple[float, float, int]:
    """Returns (m * 2**e, the new m, the new e)."""
    cm = _ct.c_double(_real(m, "_LdExp", "m"))
    ce = _ct.c_int32(_int(e, "_LdExp", "e", "int32_t"))
    r = _lib._LdExp(_ct.byref(cm), _ct.byref(ce))
    return (r, cm.value, ce.value)


def Swap(a: float, b: float) -> _Tuple[float, float]:
    """Returns what the two operands hold afterwards: (b, a)."""
    ca = _ct.c_double(_real(a, "Swap", "a"))
    cb = _ct.c_double(_real(b, "Swap", "b"))
    _lib.Swap(_ct.byref(ca), _ct.byref(cb))
    return (ca.value, cb.value)


def DMS(x: float) -> DmsAngle:
    """Returns the filled record (the export's own result is always 1)."""
    v = _real(x, "DMS", "x")
    r = _STRUCTS["DmsAngle"]()
    _lib.DMS(v, _ct.byref(r))
    return DmsAngle(r.degrees, r.minutes, r.seconds, r.milliseconds)


def DMS2(r: _Union[DmsAngle, _Tuple[int, int, int, float]]) -> float:
    """`r`: a DmsAngle or any 4 numbers (degrees, minutes, seconds, milliseconds)."""
    try:
        d, m, s, ms = r
    except (TypeError, ValueError):
        raise TypeError(f"DMS2() argument 'r' must be a DmsAngle or 4 numbers, not {type(r).__name__}") from None
    rec = _STRUCTS["DmsAngle"](_int(d, "DMS2", "degrees", "int32_t"), _int(m, "DMS2", "minutes", "int32_t"),
                               _int(s, "DMS2", "seconds", "int32_t"), 0, _real(ms, "DMS2", "milliseconds"))
    return _lib.DMS2(_ct.byref(rec))


def Diag() -> MachineParams:
    """Returns the filled record."""
    p = _STRUCTS["MachineParams"]()
    _lib.Diag(_ct.byref(p))
    return MachineParams(*(getattr(p, f) for f in MachineParams._fields))


# The exports whose pointers take more than the generic rules of _binding.bind.
_SPECIAL = {f.__name__: f for f in (Primes, Fctr, CFrac, Rat, _FrExp, _LdExp, Swap, DMS, DMS2, Diag,
                                    _ArrayConfidence, _ArrayQuantile)}
_SPECIAL.update((n, _digits_function(n)) for n in ("Bin", "Oct", "Hex"))
for _name, _ret, _params, _ in _EXPORTS:
    if (_name not in _SPECIAL and any(t in ("const double *", "double *") for t, _ in _params)
            and ("uint64_t", "n") in _params):
        if len(_params) != 2:
            raise ValueError(f"{_name}: a sample export with more arguments needs its own function")
        _SPECIAL[_name] = _sample_function(_name, _ret, _params)

_NAMES = _binding.bind(globals(), _EXPORTS, _lib, _SPECIAL, _STRUCTS)


load_library, library_path = _binding.public_loaders(_lib, __name__)


exports = tuple(_NAMES)
__all__ = sorted(_NAMES) + ["Complex", "DmsAngle", "MachineParams", "load_library", "library_path", "exports"]
