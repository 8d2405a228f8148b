"""calvora.ufunc: the scalar exports of libcalvora as numpy ufuncs.

Every export that takes numbers and gives numbers (194 of them: the
elementary functions, the distributions' densities, cumulative functions,
inverses, means and variances, the special functions, rounding, the number
theory of single numbers, the complex functions on complex128, and _FrExp,
_LdExp and Swap, whose pointers become further outputs after the result) is a
numpy ufunc here under its own name: `calvora.ufunc.TCDF(x, n)` takes arrays
wherever `calvora.TCDF` takes numbers, and broadcasts them.  Being ufuncs,
they take `out=`, `where=`, `dtype=` and work on pandas, xarray and dask
arrays unchanged.  Each element is one call of the library's export, so the
values are those of the scalar functions, bit for bit.

* Arguments are cast safely to the export's C types: a float64 array where an
  export takes an integer (`TCDF`'s degrees of freedom) is refused with
  TypeError, never truncated.
* The guard values of the exports are their answers: no floating-point
  warnings are raised (`Div(1, 0)` is inf without a RuntimeWarning).
* A complex export that leaves its result untouched gives nan+nanj, as the
  ctypes function does.
* An int64 value outside the export's C type (the int64 loops take Python
  ints and numpy's default integers) gives NaN, nan+nanj or the most negative
  integer and numpy's "invalid value" warning.
* numpy runs the loops without the GIL, so threads (dask's threaded
  scheduler) compute in parallel.  `Rnd` is left out: its calls must not
  overlap.

The module binds to the library the ctypes binding loads (the same file and
so the same state), at import.  It needs numpy and the compiled extension
calvora._ufunc, which the project's CMake build makes when numpy and the
Python headers are present, and puts into the wheel it builds.
"""
try:
    import numpy as _numpy  # noqa: F401  (the extension needs it loaded)
except ImportError as _e:
    raise ImportError("calvora.ufunc needs numpy, which is not installed; the functions of calvora "
                      "itself work without it") from _e
try:
    from . import _ufunc
except ImportError as _e:
    raise ImportError("calvora.ufunc needs the compiled extension calvora._ufunc, which this installation "
                      "lacks: the project's CMake build makes it (and a wheel carrying it) when numpy and "
                      "the Python headers are present.  The functions of calvora itself work without it.") from _e

from . import _lib

_lib.load()
_UFUNCS = _ufunc.create(_lib.path)
globals().update(_UFUNCS)

exports = tuple(_ufunc.names)
__all__ = list(exports) + ["exports"]
