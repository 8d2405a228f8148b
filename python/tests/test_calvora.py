"""The calvora module against the built library (CALVORA_LIBRARY, CALVORA_EXPORT_LIST)."""
import array
import ctypes.util
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

import calvora
from calvora import Complex, DmsAngle

try:
    import numpy
except ImportError:
    numpy = None

PYROOT = pathlib.Path(__file__).resolve().parents[1]


def export_list(var):
    path = os.environ.get(var)
    if not path:
        raise unittest.SkipTest(f"{var} is not set (CTest sets it to the build's export list)")
    return set(pathlib.Path(path).read_text().split())


class Bound(unittest.TestCase):
    def test_bound_names_are_the_library_exports(self):
        names = export_list("CALVORA_EXPORT_LIST")
        self.assertEqual(len(names), 235)
        self.assertEqual(set(calvora.exports), names)
        self.assertTrue(names <= set(calvora.__all__))
        cdll = calvora.load_library()
        missing = [n for n in names if not hasattr(cdll, n)]
        self.assertEqual(missing, [], "exports the loaded library lacks")

    def test_each_function_has_its_name_and_c_signature(self):
        for name in calvora.exports:
            fn = getattr(calvora, name)
            self.assertEqual(fn.__name__, name)
            self.assertRegex(fn.__doc__.splitlines()[-1], rf"^C: .*[ *]{name}\(")
        self.assertEqual(str(__import__("inspect").signature(calvora.Round)), "(x: float, n: int) -> float")


class Kinds(unittest.TestCase):
    def test_scalar_kinds_round_trip(self):
        cases = [
            # double in and out, ints accepted where a double goes
            (calvora.Add, (1.5, 2), 3.5),
            (calvora.Div, (1, 0), math.inf),
            (calvora.Epsilon, (), 2.0 ** -52),
            # int32 in and out; int8 out
            (calvora.Mod, (7.0, 3.0), 1),
            (calvora.GCD, (-2147483648, 6), calvora.ggT(-2147483648, 6)),
            (calvora.Round, (2.675, 2), calvora.Round(2.675, 2)),
            (calvora.Odd, (-3,), -1),
            (calvora.Even, (2147483647,), 0),
            # uint32 in
            (calvora.nCr, (5, 2), 10),
            (calvora.nPr, (4294967295, 0), 1),
            # int64 out, with its out-of-range guard; uint64 in over the full width
            (calvora.Fib, (92,), 7540113804746346429),
            (calvora.Fib, (93,), -(1 << 63)),
            (calvora.IsPrime, ((1 << 64) - 59,), 1),
            (calvora.IsPrime, ((1 << 64) - 1,), 0),
        ]
        for fn, args, want in cases:
            with self.subTest(fn=fn.__name__, args=args):
                got = fn(*args)
                self.assertIs(type(got), type(want))
                self.assertEqual(got, want)

    def test_float_argument_and_the_generator_state(self):
        r = calvora.Rnd(1.0)
        self.assertTrue(0.0 <= r < 1.0)
        self.assertEqual(calvora.Rnd(0.0), r)        # zero repeats the last value
        self.assertEqual(calvora.Rnd(-0.0), r)

    def test_pointer_operands_come_back_as_tuples(self):
        self.assertEqual(calvora._FrExp(8.0), (0.5, 4))
        self.assertEqual(calvora._FrExp(0.0), (0.0, 0))
        self.assertEqual(calvora._LdExp(0.5, 4), (8.0, 0.5, 4))
        a, b = calvora.Swap(-0.0, math.nan)
        self.assertTrue(math.isnan(a))
        self.assertEqual(math.copysign(1, b), -1.0)

    def test_records(self):
        d = calvora.DMS(12.5)
        self.assertIsInstance(d, DmsAngle)
        self.assertEqual(d, DmsAngle(12, 30, 0, 0.0))
        self.assertEqual(calvora.DMS2(d), 12.5)
        self.assertEqual(calvora.DMS2((-12, -30, 0, 0.0)), -12.5)
        with self.assertRaises(AttributeError):
            d.degrees = 1
        # the C layouts, as the headers' static assertions fix them
        self.assertEqual({n: ctypes.sizeof(s) for n, s in calvora._STRUCTS.items()},
                         {"Complex": 16, "DmsAngle": 24, "MachineParams": 104})
        self.assertEqual(calvora._STRUCTS["DmsAngle"].milliseconds.offset, 16)
        p = calvora.Diag()
        self.assertEqual(len(p), 13)
        self.assertEqual((p.ibeta, p.it, p.eps, p.xmin, p.xmax),
                         (2.0, 53.0, 2.0 ** -52, sys.float_info.min, sys.float_info.max))

    def test_complex(self):
        self.assertEqual(calvora.CMul(1 + 2j, 3 - 1j), 5 + 5j)
        self.assertEqual(calvora.CAdd(1, 2.5), 3.5 + 0j)               # real numbers are complex too
        self.assertEqual(calvora.CAbs(Complex(3, 4)), 5.0)             # the record converts
        self.assertEqual(calvora.GetCmplx(1, -2), 1 - 2j)
        self.assertEqual(calvora.CImag(calvora.CCon(1 + 0j)), 0.0)
        self.assertEqual(math.copysign(1, calvora.CImag(calvora.CCon(1 + 0j))), -1.0)
        self.assertEqual(calvora.CPow(2, 3), 8 + 0j)
        self.assertEqual(calvora.CNRts(-4, 2, 0).real, calvora.CReal(calvora.CNRt(-4, 2)))
        self.assertEqual(complex(Complex(1, 2)), 1 + 2j)
        # the library leaves its result untouched: the binding's start value shows
        z = calvora.CDiv(1, 0)
        self.assertTrue(math.isnan(z.real) and math.isnan(z.imag))

    def test_integer_arrays_are_sized_by_what_was_written(self):
        self.assertEqual(calvora.Primes(30), [2, 3, 5, 7, 11, 13, 17, 19, 23, 29])
        self.assertEqual(calvora.Primes(1), [])
        self.assertEqual(len(calvora.Primes(1_000_000)), 78498)
        self.assertEqual(calvora.Fctr(360), [(2, 3), (3, 2), (5, 1)])
        self.assertEqual(calvora.Fctr(1), [(0, 0)])
        self.assertEqual(calvora.CFrac(3.14159)[:4], [3, 7, 15, 1])
        self.assertEqual(calvora.CFrac(-1.0), [])
        self.assertEqual(calvora.Rat(0.75, 5)[:2], (3, 4))
        self.assertEqual(calvora.Rat(0.75, -1), (1, 0, 0))
        # the fullest outputs fill the rooms the headers declare: 2 and the odd primes to 43, 17 quotients
        self.assertEqual([p for p, _ in calvora.Fctr(13082761331670030)][-3:], [37, 41, 43])
        self.assertEqual(len(calvora.CFrac(3.14159265358979)), 17)

    def test_radix_texts(self):
        for n in (0, 1, 5, -1, 255, 2147483647, -2147483648):
            with self.subTest(n=n):
                self.assertEqual(calvora.Dec("&B" + calvora.Bin(n)), n)
                self.assertEqual(calvora.Dec(b"&O" + calvora.Oct(n).encode()), n)
                self.assertEqual(calvora.Dec("&h" + calvora.Hex(n)), n)
        self.assertEqual((calvora.Bin(5), calvora.Oct(8), calvora.Hex(-1)), ("101", "10", "FFFFFFFF"))
        self.assertEqual(calvora.Dec(bytearray(b"&HFF")), 255)
        self.assertEqual(calvora.Dec(None), 0)                         # the null text
        with self.assertRaisesRegex(ValueError, "Dec"):
            calvora.Dec("&H\u00ff")
        with self.assertRaisesRegex(ValueError, "NUL"):
            calvora.Dec("&H1\0")


class Samples(unittest.TestCase):
    data = [3.0, -1.0, 2.0, 2.0, 10.0]

    def test_every_kind_of_sample_gives_the_same_result(self):
        want = calvora.ArrMean(self.data)
        self.assertEqual(want, 3.2)
        forms = [tuple(self.data), iter(self.data), array.array("d", self.data),
                 memoryview(array.array("d", self.data)).toreadonly(), array.array("i", [3, -1, 2, 2, 10]),
                 [3, -1, 2, 2, 10]]
        for f in forms:
            with self.subTest(form=type(f).__name__):
                self.assertEqual(calvora.ArrMean(f), want)
        self.assertTrue(math.isnan(calvora.ArrMean([])))
        self.assertEqual(calvora._ArrayQuantile(list(self.data), 0.5), calvora.ArrMed(list(self.data)))
        self.assertEqual(calvora._ArrayConfidence(self.data, 0.05),
                         calvora._ArrayConfidence(array.array("d", self.data), 0.05))

    def test_sorting_exports_sort_the_callers_buffer(self):
        for name, extra in (("ArrSort", ()), ("ArrMed", ()), ("_ArrayModus", ()), ("_ArrayQuantile", (0.5,))):
            with self.subTest(export=name):
                a = array.array("d", self.data)
                getattr(calvora, name)(a, *extra)
                self.assertEqual(a.tolist(), sorted(self.data))
                lst = list(self.data)
                getattr(calvora, name)(lst, *extra)
                self.assertEqual(lst, sorted(self.data))
                t = tuple(self.data)
                getattr(calvora, name)(t, *extra)
                self.assertEqual(t, tuple(self.data))
        a = array.array("d", self.data)
        self.assertIs(calvora.ArrSort(a), a)
        self.assertEqual(calvora.ArrSort(tuple(self.data)), sorted(self.data))
        # _ArrayQuantile outside 0 < p < 1 does not sort
        a = array.array("d", self.data)
        self.assertEqual(calvora._ArrayQuantile(a, 1.0), 0.0)
        self.assertEqual(a.tolist(), self.data)

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_numpy_arrays(self):
        a = numpy.array(self.data)
        self.assertEqual(calvora.ArrMed(a), 2.0)
        self.assertEqual(a.tolist(), sorted(self.data))               # sorted where it lies
        m = numpy.array([[4.0, 3.0], [2.0, 1.0]])
        calvora.ArrSort(m)
        self.assertEqual(m.tolist(), [[1.0, 2.0], [3.0, 4.0]])
        s = numpy.array([5.0, 0.0, 4.0, 0.0, 3.0])
        calvora.ArrSort(s[::2])                                       # a strided view gets the sort back
        self.assertEqual(s.tolist(), [3.0, 0.0, 4.0, 0.0, 5.0])
        r = numpy.array(self.data)
        r.setflags(write=False)
        self.assertEqual(calvora.ArrMed(r), 2.0)
        self.assertEqual(r.tolist(), self.data)                       # read-only: left as it is
        i = numpy.array([3, 1, 2])
        self.assertEqual(calvora.ArrMed(i), 2.0)
        self.assertEqual(i.tolist(), [3, 1, 2])
        self.assertEqual(calvora.ArrSum(numpy.arange(4, dtype=numpy.float32)), 6.0)
        b = numpy.array(self.data, dtype=">f8")                       # foreign byte order: read, not sorted
        self.assertEqual(calvora.ArrMed(b), 2.0)
        self.assertEqual(b.tolist(), self.data)
        self.assertEqual(calvora.ArrSum(numpy.arange(6.0).reshape(2, 3).T), 15.0)
        with self.assertRaisesRegex(TypeError, "ArrSum"):
            calvora.ArrSum(numpy.float64(1.0))                        # a scalar is not a sample

    def test_paired_samples(self):
        x, y = [1.0, 2.0, 3.0, 4.0], [2.1, 3.9, 6.2, 7.8]
        for name in ("_ArraySlope", "_ArrayIntSec", "_ArrayKorrel", "_ArrayCovar", "_ArraySumSqrDev"):
            with self.subTest(export=name):
                fn = getattr(calvora, name)
                self.assertEqual(fn(x + y), fn(x, y))
                self.assertEqual(fn(array.array("d", x + y)), fn(x, y))
        self.assertAlmostEqual(calvora._ArraySlope(x, y), 1.94, places=12)
        with self.assertRaisesRegex(ValueError, "_ArraySlope"):
            calvora._ArraySlope([1.0, 2.0, 3.0])
        with self.assertRaisesRegex(ValueError, "_ArraySlope"):
            calvora._ArraySlope([1.0, 2.0], [1.0])


class Errors(unittest.TestCase):
    def test_wrong_kinds_raise_type_error_naming_the_export(self):
        cases = [
            (calvora.ACos, ("0.5",)), (calvora.ACos, (None,)), (calvora.ACos, (1j,)),
            (calvora.Bin, (1.5,)), (calvora.Round, (1.0, 2.0)), (calvora.CAdd, ("1", 1)),
            (calvora.ArrSum, ("abc",)), (calvora.ArrSum, ([1.0, "2"],)), (calvora.ArrSum, (5,)),
            (calvora.Dec, (5,)), (calvora.DMS2, (3.0,)), (calvora.ACos, ()), (calvora.Add, (1, 2, 3)),
        ]
        for fn, args in cases:
            with self.subTest(fn=fn.__name__, args=args):
                with self.assertRaisesRegex(TypeError, fn.__name__):
                    fn(*args)

    def test_integers_outside_their_c_type(self):
        for fn, args in ((calvora.Bin, (1 << 31,)), (calvora.Odd, (-(1 << 31) - 1,)),
                         (calvora.IsPrime, (-1,)), (calvora.Primes, (1 << 64,)), (calvora.Exp, (10 ** 400,)), (calvora.nCr, (-1, 2))):
            with self.subTest(fn=fn.__name__):
                with self.assertRaisesRegex(OverflowError, fn.__name__):
                    fn(*args)


class Hostile(unittest.TestCase):
    def test_huge_integers_are_overflow_errors_without_their_digits(self):
        # 10**10000 has more digits than Python will print (int_max_str_digits)
        for fn, args, shown in ((calvora.IsPrime, (10 ** 10000,), "an integer of 33220 bits"),
                                (calvora.Bin, (-10 ** 5000,), "a negative integer of 16610 bits"),
                                (calvora.Primes, (1 << 300,), "an integer of 301 bits"),
                                (calvora.Exp, (10 ** 10000,), "too large for a double")):
            with self.subTest(fn=fn.__name__):
                with self.assertRaisesRegex(OverflowError, rf"^{fn.__name__}\(\) argument .*{shown}"):
                    fn(*args)

    def test_primes_beyond_memory_fail_before_allocating(self):
        # about 22 GB for 10**10; 10**13 and 2**64 - 1 exceed any machine's memory
        for n in (10 ** 13, (1 << 64) - 1):
            with self.subTest(n=n):
                with self.assertRaisesRegex(MemoryError, rf"^Primes\({n}\) would need about [\d.]+ [GTPE]B"):
                    calvora.Primes(n)

    def test_primes_into_a_buffer(self):
        from calvora._signatures import room
        need = room("Primes", "out", n=100)                           # the header's bound for n = 100
        self.assertGreater(need, 25)
        out = array.array("q", [-1] * need)
        self.assertEqual(calvora.Primes(100, out=out), 25)
        self.assertEqual(out.tolist()[:26], calvora.Primes(100) + [-1])
        with self.assertRaisesRegex(ValueError, f"at least {need} "):
            calvora.Primes(100, out=array.array("q", [0] * (need - 1)))
        for bad in (array.array("d", [0.0] * 50), bytes(400), [0] * 50, array.array("i", [0] * 100)):
            with self.subTest(out=type(bad).__name__):
                with self.assertRaisesRegex(TypeError, "Primes"):
                    calvora.Primes(100, out=bad)
        if numpy is not None:
            a = numpy.zeros(60, numpy.int64)
            self.assertEqual(calvora.Primes(100, out=a), 25)
            self.assertEqual(a[:25].tolist(), calvora.Primes(100))
            with self.assertRaisesRegex(TypeError, "Primes"):
                calvora.Primes(100, out=numpy.zeros(120, numpy.int64)[::2])

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_masked_arrays_are_refused(self):
        m = numpy.ma.array([1.0, 1e300, 3.0], mask=[False, True, False])
        for fn, args in ((calvora.ArrSum, (m,)), (calvora.ArrSort, (m,)), (calvora._ArraySlope, ([1.0, 2.0, 3.0], m)),
                         (calvora._ArrayQuantile, (m, 0.5)), (calvora.Primes, (10, numpy.ma.zeros(20, numpy.int64)))):
            with self.subTest(fn=fn.__name__):
                with self.assertRaisesRegex(TypeError, rf"^{fn.__name__}\(\) argument '\w+' is a masked array"):
                    fn(*args)
        self.assertEqual(m.data.tolist(), [1.0, 1e300, 3.0])             # not sorted
        self.assertEqual(calvora.ArrSum(m.compressed()), 4.0)


class Loading(unittest.TestCase):
    def run_python(self, code, env):
        with tempfile.TemporaryDirectory() as tmp:
            pkg = pathlib.Path(tmp) / "calvora"
            shutil.copytree(PYROOT / "calvora", pkg, ignore=shutil.ignore_patterns("*.so*", "__pycache__"))
            e = {k: v for k, v in os.environ.items() if k not in ("CALVORA_LIBRARY", "LD_LIBRARY_PATH")}
            e.update(env, PYTHONPATH=tmp)
            return subprocess.run([sys.executable, "-c", code], env=e, capture_output=True, text=True,
                                  cwd=tmp), pkg

    def test_a_library_that_cannot_be_found(self):
        if ctypes.util.find_library("calvora"):
            self.skipTest("a libcalvora is installed on the loader's path")
        code = ("import calvora\ntry:\n    calvora.ACos(1)\nexcept OSError as e:\n    print(e)\n"
                "else:\n    print('loaded')\n")
        r, pkg = self.run_python(code, {})
        self.assertEqual(r.returncode, 0, r.stderr)
        for where in ("cannot find the calvora library", "CALVORA_LIBRARY (not set)", str(pkg),
                      "system loader path", "calvora.load_library(path)"):
            self.assertIn(where, r.stdout)

    def test_a_wrong_explicit_path_fails_at_once(self):
        r, _ = self.run_python("import calvora\ntry:\n    calvora.Pi()\nexcept OSError as e:\n    print(e)\n",
                               {"CALVORA_LIBRARY": "/nonexistent/libcalvora.so"})
        self.assertIn("CALVORA_LIBRARY=/nonexistent/libcalvora.so does not exist", r.stdout)
        with self.assertRaisesRegex(OSError, "/nonexistent/x.so does not exist"):
            calvora.load_library("/nonexistent/x.so")

    def test_load_from_a_directory(self):
        lib = calvora.library_path()
        calvora.load_library(os.path.dirname(lib))
        self.assertEqual(calvora.Add(1, 1), 2.0)
        self.assertEqual(os.path.dirname(calvora.library_path()), os.path.dirname(lib))


if __name__ == "__main__":
    unittest.main()
