"""calvora.ufunc: the scalar exports as numpy ufuncs, against the ctypes functions."""
import contextlib
import os
import subprocess
import sys
import threading
import time
import unittest
import warnings

try:
    import numpy
except ImportError:
    numpy = None

if numpy is not None:
    import calvora
    try:
        import calvora.ufunc as U
    except ImportError as e:
        U, _why = None, str(e)
_SKIP = ("numpy is not installed for this interpreter (Debian: python3-numpy)" if numpy is None else
         None if U is not None else _why)

NUMBERS = {"double": "float64", "float": "float32", "int8_t": "int8", "int32_t": "int32",
           "uint32_t": "uint32", "int64_t": "int64", "uint64_t": "uint64"}


# the exports that pass single numbers through pointers: the ctypes functions
# return what they write, after the result
POINTERS = {"_FrExp": (["double"], ["double", "int32_t"]),
            "_LdExp": (["double", "int32_t"], ["double", "double", "int32_t"]),
            "Swap": (["double", "double"], ["double", "double"])}


def scalar_exports():
    """{name: (input kinds, output kinds)} of the exports that take and give numbers."""
    from calvora._signatures import EXPORTS
    out = dict(POINTERS)
    for name, ret, params, _ in EXPORTS:
        kinds = [t for t, _ in params]
        ins = [t for t in kinds if t != "Complex *"]
        if not ins or any(t not in NUMBERS and t != "const Complex *" for t in ins):
            continue
        if ret in NUMBERS and len(ins) == len(kinds):
            out[name] = (ins, [ret])
        elif ret == "void" and kinds.count("Complex *") == 1 and kinds[-1] == "Complex *":
            out[name] = (ins, ["Complex *"])
    return out


@contextlib.contextmanager
def quiet_stdout():
    """Some exports print ("Exit" from BetaInc outside [0, 1]); keep the test's output readable."""
    calvora._flush_c_stdout()
    saved = os.dup(1)
    with open(os.devnull, "w") as null:
        os.dup2(null.fileno(), 1)
    try:
        yield
    finally:
        calvora._flush_c_stdout()
        os.dup2(saved, 1)
        os.close(saved)


def sample(kind, rng, n):
    """n arguments of one C kind: ordinary values, the edges and the special values."""
    if kind == "double":
        pool = numpy.array([0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 3.5, 1e-300, numpy.nan, numpy.inf, -numpy.inf])
        v = numpy.concatenate([rng.uniform(-10, 10, n), rng.uniform(0, 1, n), rng.uniform(0, 60, n), pool])
        return rng.choice(v, n)
    if kind == "const Complex *":
        z = numpy.empty(n, numpy.complex128)
        z.real, z.imag = sample("double", rng, n), sample("double", rng, n)
        return z
    if kind == "int32_t":
        return rng.choice(numpy.r_[-2147483648, numpy.arange(-5, 61)], n).astype(numpy.int32)
    if kind == "uint32_t":
        return rng.integers(0, 41, n).astype(numpy.uint32)
    if kind == "uint64_t":
        return numpy.r_[rng.integers(0, 2 ** 63, n - 8, dtype=numpy.uint64), numpy.arange(8, dtype=numpy.uint64)]
    raise AssertionError(kind)


def py(v):
    return complex(v) if isinstance(v, numpy.complexfloating) else \
        float(v) if isinstance(v, numpy.floating) else int(v)


def bits(a):
    a = numpy.ascontiguousarray(a)
    return a.view(numpy.uint8).reshape(a.shape + (-1,))


@unittest.skipIf(_SKIP, _SKIP)
class Table(unittest.TestCase):
    def test_every_scalar_export_is_a_ufunc(self):
        want = scalar_exports()
        self.assertEqual(set(U.exports), set(want) - {"Rnd"})   # Rnd: its calls must not overlap
        self.assertEqual(len(U.exports), 194)
        for name in U.exports:
            u = getattr(U, name)
            self.assertIsInstance(u, numpy.ufunc)
            self.assertEqual((u.__name__, u.nin, u.nout), (name, len(want[name][0]), len(want[name][1])))
            self.assertIn("C: ", u.__doc__)

    def test_each_element_is_the_scalar_call_bit_for_bit(self):
        rng = numpy.random.default_rng(20261224)
        n = 64
        with quiet_stdout():
            for name, (ins, outs) in sorted(scalar_exports().items()):
                if name == "Rnd":
                    continue
                args = [sample(k, rng, n) for k in ins]
                got = getattr(U, name)(*args)
                want = [getattr(calvora, name)(*(py(a[i]) for a in args)) for i in range(n)]
                if len(outs) == 1:
                    got, want = (got,), [(w,) for w in want]
                for j, kind in enumerate(outs):
                    dtype = numpy.complex128 if kind == "Complex *" else NUMBERS[kind]
                    self.assertEqual(got[j].dtype, dtype, name)
                    w = numpy.array([w[j] for w in want], dtype=dtype)
                    bad = numpy.flatnonzero((bits(got[j]) != bits(w)).any(axis=1))
                    self.assertEqual(len(bad), 0, f"{name}{tuple(py(a[bad[0]]) for a in args)}[{j}]: ufunc "
                                                  f"{got[j][bad[0]]!r}, scalar {w[bad[0]]!r}" if len(bad) else "")


@unittest.skipIf(_SKIP, _SKIP)
class Behaviour(unittest.TestCase):
    def test_broadcasting_out_where_and_strides(self):
        x = numpy.linspace(-3, 3, 13)
        mu = numpy.array([-1.0, 0.0, 2.0])
        got = U.NormCDF(x[:, None], mu[None, :], 1.5)
        self.assertEqual(got.shape, (13, 3))
        self.assertEqual(got[4, 2], calvora.NormCDF(x[4], 2.0, 1.5))
        out = numpy.full(13, -7.0)
        self.assertIs(U.TCDF(x, 3, out=out), out)
        self.assertEqual(out.tolist(), [calvora.TCDF(v, 3) for v in x])
        out = numpy.full(13, -7.0)
        U.GammaLn(x, out=out, where=x > 0)
        self.assertEqual(out[x <= 0].tolist(), [-7.0] * 7)
        self.assertEqual(out[-1], calvora.GammaLn(3.0))
        self.assertEqual(U.TINV(0.975, 3), calvora.TINV(0.975, 3))      # numbers in, a numpy scalar out
        self.assertEqual(U.Sin(x[::4]).tolist(), [calvora.Sin(v) for v in x[::4]])
        z = numpy.array([1 + 2j, -3 + 0.5j])
        U.CSin(z, out=z)                                                # in place: the result after the call
        self.assertEqual(z[0], calvora.CSin(1 + 2j))
        # pointer operands: the outputs after the result, in place as well
        m, e = U._FrExp(numpy.array([8.0, 0.75]))
        self.assertEqual((m.tolist(), e.tolist(), e.dtype), ([0.5, 0.75], [4, 0], numpy.int32))
        a, b = numpy.array([1.0, 2.0]), numpy.array([3.0, 4.0])
        U.Swap(a, b, out=(a, b))
        self.assertEqual((a.tolist(), b.tolist()), ([3.0, 4.0], [1.0, 2.0]))
        r, m2, e2 = U._LdExp(m, e)
        self.assertEqual((r.tolist(), m2.tolist(), e2.tolist()), ([8.0, 0.75], [0.5, 0.75], [4, 0]))

    def test_dtypes(self):
        x = numpy.array([0.5, 1.0])
        with self.assertRaisesRegex(TypeError, "TCDF"):
            U.TCDF(x, numpy.array([2.5, 3.0]))                          # no silent truncation of degrees
        with self.assertRaisesRegex(TypeError, "IsPrime"):
            U.IsPrime(x)
        self.assertEqual(U.TCDF(x, numpy.int32(3)).dtype, numpy.float64)
        self.assertEqual(U.Mod(x, 3.0).dtype, numpy.int32)
        self.assertEqual(U.IsPrime(numpy.array([7, 8])).tolist(), [1, 0])
        self.assertEqual(U.CAbs(numpy.array([3 + 4j])).tolist(), [5.0])
        self.assertEqual(U.CAdd(1.0, 2.5).dtype, numpy.complex128)       # real numbers are complex too
        # int64 (Python ints, numpy's default) where the export takes int32: taken where the value fits;
        # outside, the result kind's invalid value and numpy's invalid-value warning
        k = numpy.array([1, 2 ** 40, -2 ** 31 - 1])
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            self.assertEqual(U.BinoPDF(k[:1], 4, 0.5).tolist(), [calvora.BinoPDF(1, 4, 0.5)])
            with self.assertRaisesRegex(RuntimeWarning, "invalid value encountered in BinoPDF"):
                U.BinoPDF(k, 4, 0.5)
        with numpy.errstate(invalid="ignore"):
            self.assertTrue(numpy.isnan(U.BinoPDF(k, 4, 0.5)[1:]).all())
            self.assertEqual(U.Odd(k).tolist(), [calvora.Odd(1), -128, -128])
            self.assertEqual(U.Fib(numpy.array([92, 2 ** 33])).tolist(), [calvora.Fib(92), -2 ** 63])
            self.assertEqual(U.nCr(numpy.array([5, -1]), 2).tolist(), [10, -2147483648])
            self.assertEqual(U.IsPrime(numpy.array([-7])).tolist(), [-128])
        with numpy.errstate(invalid="raise"), self.assertRaises(FloatingPointError):
            U.TINV(0.5, k)

    def test_guard_values_raise_no_warnings(self):
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            self.assertEqual(U.Div(1.0, numpy.array([0.0, 2.0])).tolist(), [float("inf"), 0.5])
            self.assertTrue(numpy.isnan(U.Sqrt(-1.0)))
            z = U.CDiv(1 + 0j, numpy.array([0j, 2 + 0j]))                # the result left untouched: nan+nanj
            self.assertTrue(numpy.isnan(z[0].real) and numpy.isnan(z[0].imag))
            self.assertEqual(z[1], 0.5 + 0j)

    def test_the_loop_runs_without_the_gil(self):
        # while one thread is inside a long ufunc call, another runs Python code
        p = numpy.linspace(0.01, 0.99, 4000)
        n = numpy.full(4000, 7, numpy.int32)          # TINV: tens of microseconds an element
        span, seen = [], []

        def work():
            span.append(time.perf_counter())
            U.TINV(p, n)
            span.append(time.perf_counter())
        t = threading.Thread(target=work)
        t.start()
        while t.is_alive():
            seen.append(time.perf_counter())
        t.join()
        t0, t1 = span
        inside = [s for s in seen if t0 + 0.3 * (t1 - t0) < s < t1 - 0.1 * (t1 - t0)]
        self.assertGreater(len(inside), 100, f"the main thread ran {len(inside)} times in the middle of a "
                                             f"{t1 - t0:.3f} s call")

    def test_without_numpy_the_import_says_why(self):
        code = "import sys; sys.modules['numpy'] = None\ntry:\n    import calvora.ufunc\nexcept ImportError as e:\n    print(e)\n"
        r = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
        self.assertIn("calvora.ufunc needs numpy", r.stdout, r.stderr)


if __name__ == "__main__":
    unittest.main()
