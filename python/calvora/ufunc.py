"""calvora.ufunc: the scalar exports of libcalvora as numpy ufuncs.

Every export that takes numbers and gives one number (192 of them: the
elementary functions, the distributions' densities, cumulative functions,
inverses, means and variances, the special functions, rounding, the number
theory of single numbers, and the complex functions on complex128) is a
numpy ufunc here under its own name: `calvora.ufunc.TCDF(x, n)` takes arrays
wherever `calvora.TCDF` takes numbers, and broadcasts them.  Being ufuncs,
they take `out=`, `where=`, `dtype=` and work on pandas, xarray and dask
arrays unchanged.  Each element is one call of the library's export, so the
values are those of the scalar functions, bit for bit.

* Arguments are cast safely to the export's C types: a float64 array where an
  export takes int32 (`TCDF`'s degrees of freedom) or float32 (`Rnd`) is
  refused with TypeError; cast it yourself (`n.astype(numpy.int32)`) where
  the values fit.  Python ints and floats are taken where they fit.
* The guard values of the exports are their answers: no floating-point
  warnings are raised (`Div(1, 0)` is inf without a RuntimeWarning).
* A complex export that leaves its result untouched gives nan+nanj, as the
  ctypes function does.
* numpy runs the loops without the GIL, so threads (dask's threaded
  scheduler) compute in parallel.  The exports that keep state (`Rnd`,
  `Randomize`) share it with the ctypes functions.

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
