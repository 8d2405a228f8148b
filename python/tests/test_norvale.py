"""The norvale module against the built library (NORVALE_LIBRARY, NORVALE_EXPORT_LIST)."""
import os
import pathlib
import unittest

import norvale


class Exports(unittest.TestCase):
    def test_bound_names_are_the_library_exports(self):
        path = os.environ.get("NORVALE_EXPORT_LIST")
        if not path:
            self.skipTest("NORVALE_EXPORT_LIST is not set")
        names = set(pathlib.Path(path).read_text().split())
        self.assertEqual(set(norvale.exports), names)
        self.assertEqual(names, {"EI", "ES", "Info", "Tolerance"})
        cdll = norvale.load_library()
        self.assertTrue(all(hasattr(cdll, n) for n in names))

    def test_deviations_with_str_and_bytes(self):
        cases = [
            (norvale.EI, (40, "K", "IT7"), -18.0),
            (norvale.ES, (40, "k", "IT6"), 18.0),
            (norvale.EI, (40, "JS", "IT7"), -12.5),
            (norvale.EI, (40, "h", "IT7"), 310.0),       # EI wants capitals: a small letter reads as A
            (norvale.ES, (40, "H", "IT7"), 0.0),
            (norvale.Tolerance, (40, "IT7"), 25.0),
            (norvale.Tolerance, (600, "IT01"), 0.0),
            (norvale.EI, (40, None, None), norvale.EI(40, "A", "IT01")),   # null texts
        ]
        for fn, args, want in cases:
            with self.subTest(fn=fn.__name__, args=args):
                self.assertEqual(fn(*args), want)
                enc = tuple(a.encode() if isinstance(a, str) else a for a in args)
                self.assertEqual(fn(*enc), want)

    def test_info_and_wrong_kinds(self):
        self.assertRegex(norvale.Info(), r"^norvale\.dll wurde erstellt am \d\d-\d\d-\d{4} um \d\d:\d\d:\d\d\.$")
        for args in ((40, 7, "IT7"), ("40", "H", "IT7"), (40, "H")):
            with self.subTest(args=args):
                with self.assertRaisesRegex(TypeError, "EI"):
                    norvale.EI(*args)
        with self.assertRaisesRegex(ValueError, "ASCII"):
            norvale.ES(40, "\u00e9", "IT7")


class Fits(unittest.TestCase):
    def test_fit_of_each_kind(self):
        # size, text, hole (upper, lower), shaft (upper, lower), max and min clearance, kind
        cases = [
            ("40 H7/g6", (25, 0), (-9, -25), 50, 9, "clearance"),
            ("40H7/p6", (25, 0), (42, 26), -1, -42, "interference"),
            ("40 k6 H7", (25, 0), (18, 2), 23, -18, "transition"),
            ("25 H8/f7", (33, 0), (-20, -41), 74, 20, "clearance"),
            ("40 JS7/h6", (12.5, -12.5), (0, -16), 28.5, -12.5, "transition"),
        ]
        for text, hole, shaft, cmax, cmin, kind in cases:
            with self.subTest(fit=text):
                f = norvale.fit(text)
                self.assertEqual((f.hole.upper, f.hole.lower), hole)
                self.assertEqual((f.shaft.upper, f.shaft.lower), shaft)
                self.assertEqual((f.max_clearance, f.min_clearance, f.kind), (cmax, cmin, kind))
        f = norvale.fit("40 H7/g6")
        # the letters as written, as the command line's JSON gives them
        self.assertEqual((f.size, f.hole.cls, f.shaft.cls, f.hole.letter, f.shaft.letter, f.shaft.grade),
                         (40.0, "H7", "g6", "H", "g", "IT6"))
        self.assertEqual((f.hole.max_size, f.shaft.min_size), (40.025, 39.975))
        self.assertEqual((norvale.fit("40 JS7/js6").hole.letter, norvale.fit("40 JS7/js6").shaft.letter), ("JS", "js"))

    def test_size_and_classes_apart(self):
        for args, text in (((40, "H7/g6"), "40 H7/g6"), ((40.0, "g6 H7"), "40 g6 H7"), ((2.5, "K7/h6"), "2.5 K7/h6")):
            with self.subTest(args=args):
                self.assertEqual(norvale.fit(*args), norvale.fit(text))
        for args in ((40, "H7"), (0, "H7/g6"), (5000, "H7/g6"), (-5, "H7/g6"), (float("nan"), "H7/g6")):
            with self.subTest(args=args):
                with self.assertRaises(ValueError):
                    norvale.fit(*args)
        for args in ((40,), ("40", "H7/g6"), (40, 7), (None, "H7/g6")):
            with self.subTest(args=args):
                with self.assertRaisesRegex(TypeError, "fit"):
                    norvale.fit(*args)

    def test_limits_follow_the_exports(self):
        for size in (2, 40, 300, 2000):
            for cls in ("A11", "H7", "JS9", "K7", "N9", "P6", "ZC10", "a11", "h6", "js5", "k6", "p6"):
                with self.subTest(size=size, cls=cls):
                    z = norvale.limits(size, cls)
                    it = norvale.Tolerance(size, z.grade)
                    self.assertEqual(z.tolerance, it)
                    self.assertEqual(z.letter, cls.rstrip("0123456789"))
                    if z.hole:
                        ei = norvale.EI(size, z.letter, z.grade)
                        self.assertEqual((z.lower, z.upper), (ei, ei + it))
                    else:
                        es = norvale.ES(size, z.letter.upper(), z.grade)
                        self.assertEqual((z.upper, z.lower), (es, es - it))

    def test_requests_that_are_not_fits(self):
        for text in ("40 H7", "H7/g6", "40 H7/G6", "40 h7/g6", "40 Q7/g6", "40 H19/g6", "40 Hj7/g6",
                     "4000 H7/g6", "0 H7/g6", "600 H01/h01", "40 H7/g6/f7", ""):
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    norvale.fit(text)


if __name__ == "__main__":
    unittest.main()
