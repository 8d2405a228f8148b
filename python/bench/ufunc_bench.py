#!/usr/bin/env python3
"""Time calvora.ufunc against a ctypes loop and SciPy on large arrays (a benchmark, not a test).

    PYTHONPATH=build/python/stage python3 python/bench/ufunc_bench.py [--n 10000000] [--threads 8]

For NormCDF, TCDF, GammaLn and BinoPDF on n elements: the ufunc, the same
ufunc over a dask array on the threaded scheduler (the loops run without the
GIL), a Python loop over the ctypes function, and scipy.special and
scipy.stats on the same arguments.  Prints a Markdown table of nanoseconds per
element (best of --repeat runs; the ctypes loop runs once) and the ratios.
"""
import argparse
import math
import sys
import time

import numpy

import calvora
import calvora.ufunc as U

try:
    import scipy.special as sp
    import scipy.stats as st
except ImportError:
    sp = st = None
try:
    import dask
    import dask.array as da
except ImportError:
    da = None


def best(fn, repeat):
    t = math.inf
    for _ in range(repeat):
        t0 = time.perf_counter()
        fn()
        t = min(t, time.perf_counter() - t0)
    return t


def cases(n, rng):
    x = rng.normal(0.0, 2.0, n)
    df = rng.integers(1, 50, n).astype(numpy.int32)
    g = rng.uniform(0.01, 100.0, n)
    k = rng.integers(0, 41, n).astype(numpy.int32)
    p = rng.uniform(0.0, 1.0, n)
    return [
        ("NormCDF(x, 1, 2)", U.NormCDF, calvora.NormCDF, (x, 1.0, 2.0),
         (lambda: sp.ndtr((x - 1.0) / 2.0)) if sp else None, (lambda: st.norm.cdf(x, 1.0, 2.0)) if st else None),
        ("TCDF(x, n)", U.TCDF, calvora.TCDF, (x, df),
         (lambda: sp.stdtr(df, x)) if sp else None, (lambda: st.t.cdf(x, df)) if st else None),
        ("GammaLn(x)", U.GammaLn, calvora.GammaLn, (g,),
         (lambda: sp.gammaln(g)) if sp else None, None),
        ("BinoPDF(k, 40, p)", U.BinoPDF, calvora.BinoPDF, (k, 40, p),
         None, (lambda: st.binom.pmf(k, 40, p)) if st else None),
    ]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--n", type=int, default=10_000_000)
    ap.add_argument("--threads", type=int, default=8)
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args(argv)
    n = args.n
    rng = numpy.random.default_rng(1)
    print(f"n = {n}, numpy {numpy.__version__}" + (f", scipy {sp.__version__ if hasattr(sp, '__version__') else __import__('scipy').__version__}" if sp else "")
          + f", {args.threads} dask threads, ns per element\n")
    head = ["export", "calvora.ufunc", f"ufunc, dask {args.threads} threads", "ctypes loop", "scipy.special",
            "scipy.stats", "ctypes / ufunc", "scipy.special / ufunc", "scipy.stats / ufunc"]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for name, uf, scalar, a, special, stats in cases(n, rng):
        t_u = best(lambda: uf(*a), args.repeat)
        t_d = None
        if da is not None:
            chunk = max(n // (4 * args.threads), 1)
            lazy = uf(*(da.from_array(v, chunks=chunk) if isinstance(v, numpy.ndarray) else v for v in a))
            t_d = best(lambda: lazy.compute(scheduler="threads", num_workers=args.threads), args.repeat)
        cols = [numpy.broadcast_to(v, (n,)).tolist() for v in a]
        t0 = time.perf_counter()
        for xs in zip(*cols):
            scalar(*xs)
        t_c = time.perf_counter() - t0
        t_s = best(special, args.repeat) if special else None
        t_t = best(stats, args.repeat) if stats else None

        def ns(t):
            return "—" if t is None else f"{t / n * 1e9:.1f}"

        def ratio(t):
            return "—" if t is None else f"{t / t_u:.2f}"
        print(f"| `{name}` | {ns(t_u)} | {ns(t_d)} | {ns(t_c)} | {ns(t_s)} | {ns(t_t)} | {ratio(t_c)} | "
              f"{ratio(t_s)} | {ratio(t_t)} |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
