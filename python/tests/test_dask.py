"""The ufuncs on dask arrays (the threaded scheduler) and pandas columns, against the scalar calls."""
import unittest

try:
    import numpy
    import calvora
    import calvora.ufunc as U
    _SKIP = None
except ImportError as e:
    _SKIP = f"calvora.ufunc is not available: {e}"

try:
    import dask
    import dask.array as da
except ImportError:
    da = None
try:
    import pandas
except ImportError:
    pandas = None


def same_bits(a, b):
    return numpy.array_equal(numpy.asarray(a, numpy.float64).view(numpy.uint64),
                             numpy.asarray(b, numpy.float64).view(numpy.uint64))


@unittest.skipIf(_SKIP, _SKIP)
class Dask(unittest.TestCase):
    @unittest.skipIf(da is None, "dask is not installed for this interpreter (Debian: python3-dask)")
    def test_threaded_scheduler_gives_the_scalar_bits(self):
        rng = numpy.random.default_rng(7)
        x = rng.normal(0.0, 3.0, 20_000)
        p = rng.uniform(0.0, 1.0, 20_000)         # TINV costs tens of microseconds a call
        n = rng.integers(1, 60, 20_000).astype(numpy.int32)
        dx, dp, dn = (da.from_array(a, chunks=1_000) for a in (x, p, n))
        lazy_cdf = U.NormCDF(dx, 1.0, 2.0)
        lazy_inv = U.TINV(dp, dn)
        self.assertIsInstance(lazy_cdf, da.Array)                    # dask keeps it lazy: a graph of chunks
        self.assertEqual(lazy_inv.numblocks, (20,))
        cdf, inv = dask.compute(lazy_cdf, lazy_inv, scheduler="threads", num_workers=8)
        # the scalar calls, on every 7th element
        idx = numpy.arange(0, len(x), 7)
        self.assertTrue(same_bits(cdf[idx], [calvora.NormCDF(float(v), 1.0, 2.0) for v in x[idx]]))
        self.assertTrue(same_bits(inv[idx], [calvora.TINV(float(a), int(b)) for a, b in zip(p[idx], n[idx])]))
        # and the whole of it against the ufunc on the plain arrays, computed in one thread
        self.assertTrue(same_bits(cdf, U.NormCDF(x, 1.0, 2.0)))
        self.assertTrue(same_bits(inv, U.TINV(p, n)))

    @unittest.skipIf(pandas is None, "pandas is not installed for this interpreter (Debian: python3-pandas)")
    def test_pandas_column(self):
        df = pandas.DataFrame({"x": [-1.5, 0.0, 0.25, 2.0], "n": numpy.array([1, 3, 10, 30], numpy.int32)})
        df["cdf"] = U.NormCDF(df["x"], 0.0, 1.0)
        df["t"] = U.TCDF(df["x"], df["n"])
        self.assertIsInstance(df["cdf"], pandas.Series)
        self.assertTrue(same_bits(df["cdf"], [calvora.NormCDF(v, 0.0, 1.0) for v in df["x"]]))
        self.assertTrue(same_bits(df["t"], [calvora.TCDF(v, int(k)) for v, k in zip(df["x"], df["n"])]))


if __name__ == "__main__":
    unittest.main()
