#!/usr/bin/env python3
"""Runs the calvora and norvale programs as a user would.

    cli_test.py CALVORA NORVALE
"""
import json
import math
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

CALVORA = NORVALE = None


def run(prog, *args, stdin=None):
    p = subprocess.run([prog, *args], input=stdin, capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def calvora(*args, stdin=None):
    return run(CALVORA, *args, stdin=stdin)


def norvale(*args, stdin=None):
    return run(NORVALE, *args, stdin=stdin)


def fields(text):
    """'name = value' lines as a dict."""
    out = {}
    for line in text.splitlines():
        name, sep, value = line.partition(" = ")
        if sep:
            out[name] = value
    return out


class ArgumentAndResultKinds(unittest.TestCase):
    def check(self, args, expected, stdin=None):
        rc, out, err = calvora(*args, stdin=stdin)
        self.assertEqual((rc, err), (0, ""), args)
        self.assertEqual(out, expected, args)

    def test_one_call_of_each_kind(self):
        cases = [
            (["Round", "2.675", "2"], "2.67\n"),                       # double, int32 -> double
            (["Mod", "-7", "3"], "-1\n"),                              # -> int32
            (["Odd", "-3"], "-1\n"),                                   # -> int8
            (["IsPrime", "18446744073709551557"], "1\n"),              # uint64 -> int8 (largest 64-bit prime)
            (["Fib", "92"], "7540113804746346429\n"),                  # -> int64
            (["Dec", "&HFF"], "255\n"),                                # text
            (["Hex", "48879"], "result = 4\nbuf = BEEF\n"),            # text buffer
            (["Swap", "1", "2"], "a = 2\nb = 1\n"),                    # in/out doubles
            (["_FrExp", "8"], "result = 0.5\ne = 4\n"),                # out int32
            (["_LdExp", "0.75", "3"], "result = 6\nm = 0.75\ne = 3\n"),  # in/out double and int32
            (["Rat", "3.14159265358979", "3"], "result = 4\nnumerator = 355\ndenominator = 113\n"),
            (["CFrac", "0.75"], "result = 3\nout = 0 1 3\n"),
            (["Primes", "30"], "result = 10\nout = 2 3 5 7 11 13 17 19 23 29\n"),
            (["CAbs", "3,4"], "5\n"),                                  # complex argument -> double
            (["CMul", "1,2", "3,4"], "re = -5\nim = 10\n"),            # complex record result
            (["CAdd", "1", "0,2"], "re = 1\nim = 2\n"),                # a bare number is real
            (["CPow", "2,0", "3"], "re = 8\nim = 0\n"),               # complex and int32
            (["DMS2", "12,30,45,0"], "12.5125\n"),                     # record argument
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.check(args, expected)

    def test_doubles_read_back_to_the_same_bits(self):
        for name, value in [("Epsilon", 2.0 ** -52), ("Pi", None), ("EConst", None)]:
            rc, out, _ = calvora(name)
            self.assertEqual(rc, 0)
            text = out.strip()
            if value is not None:
                self.assertEqual(float(text), value)
            # the shortest form: no digit can be dropped
            self.assertEqual(repr(float(text)), text)
        rc, out, _ = calvora("Div", "1", "0")
        self.assertEqual(out, "inf\n")
        rc, out, _ = calvora("Round", "0x1.5p1", "0")   # hexadecimal input
        self.assertEqual(out, "3\n")
        rc, out, _ = calvora("--digits", "5", "Pi")
        self.assertEqual(out, "3.1416\n")
        rc, out, _ = calvora("CMul", "1,2", "3,4", "--digits", "3")
        self.assertEqual(out, "re = -5\nim = 10\n")

    def test_float_argument(self):
        rc, out, _ = calvora("Rnd", "1")
        self.assertEqual(rc, 0)
        v = float(out)
        self.assertTrue(0 <= v < 1 and (v * 2 ** 32).is_integer(), out)

    def test_records_by_field_name(self):
        rc, out, _ = calvora("DMS", "12.5125")
        f = fields(out)
        self.assertEqual(rc, 0)
        self.assertEqual((f["degrees"], f["minutes"]), ("12", "30"))
        self.assertEqual(set(f), {"result", "degrees", "minutes", "seconds", "milliseconds"})
        rc, out, _ = calvora("Diag")
        f = fields(out)
        self.assertEqual(len(f), 13)
        self.assertEqual((f["ibeta"], f["it"], f["machep"]), ("2", "53", "-52"))
        self.assertEqual(float(f["xmax"]), sys.float_info.max)

    def test_untouched_result_record_is_said_so(self):
        rc, out, _ = calvora("CDiv", "1,1", "0,0")
        self.assertEqual(rc, 0)
        self.assertIn("untouched", out)
        self.assertNotIn("re =", out)


class ConsoleText(unittest.TestCase):
    def test_fctr_writes_before_the_printed_result(self):
        p = subprocess.run([CALVORA, "Fctr", "360"], capture_output=True, timeout=60)
        self.assertEqual(p.returncode, 0)
        self.assertEqual(p.stdout, b"n = 360\r\n 2\r\n 3\r\n 3\r\n 2\r\n 5\r\n 1\r\nresult = 3\nout = 2 3 3 2 5 1\n")

    def test_incomplete_beta_exit_line(self):
        p = subprocess.run([CALVORA, "BetaInc", "2", "1", "1"], capture_output=True, timeout=60)
        self.assertEqual(p.returncode, 0)
        self.assertTrue(p.stdout.startswith(b"Exit"), p.stdout)
        self.assertTrue(p.stdout.endswith(b"0\n"), p.stdout)


class Samples(unittest.TestCase):
    def test_from_arguments_and_stdin(self):
        for args, stdin, expected in [
            (["ArrMean", "1", "2", "3", "4"], None, "2.5\n"),
            (["ArrMean", "-"], "1\n2\n3\n4\n", "2.5\n"),
            (["ArrMean", "-"], " 1 2\t3\n\n4 ", "2.5\n"),
            (["ArrSum"], None, "0\n"),                                    # the empty sample
            (["_ArrayQuantile", "0.5", "4", "3", "2", "1"], None, "result = 2.5\nvalues = 1 2 3 4\n"),
            (["ArrSort", "3", "-1", "2"], None, "-1 2 3\n"),
            (["ArrMed", "-"], "9 2 7 4", "result = 5.5\nvalues = 2 4 7 9\n"),
        ]:
            with self.subTest(args=args, stdin=stdin):
                rc, out, err = calvora(*args, stdin=stdin)
                self.assertEqual((rc, err, out), (0, "", expected))

    def test_paired_samples(self):
        x = ["1", "2", "3", "4"]
        y = ["3", "5", "7", "9"]
        rc, out, err = calvora("_ArraySlope", "--x", *x, "--y", *y)
        self.assertEqual((rc, out, err), (0, "2\n", ""))
        rc, out, _ = calvora("_ArrayIntSec", "-", stdin="".join(f"{a} {b}\n" for a, b in zip(x, y)))
        self.assertEqual(out, "1\n")
        # x first, then y: a paired export sees the columns, not the order of the words
        rc, out, _ = calvora("_ArrayCovar", "--y", *y, "--x", *x)
        self.assertEqual(float(out), 2.5)


class ListAndHelp(unittest.TestCase):
    def test_list_covers_every_export(self):
        rc, out, _ = calvora("list")
        self.assertEqual(rc, 0)
        lines = out.splitlines()
        self.assertEqual(len(lines), 235)
        names = [l.split()[0] for l in lines]
        self.assertEqual(names, sorted(names, key=lambda s: s.encode()))
        cmul = next(l for l in lines if l.split()[0] == "CMul")
        self.assertIn("const Complex *a", cmul)
        rc, out, _ = norvale("list")
        self.assertEqual([l.split()[0] for l in out.splitlines()], ["EI", "ES", "Info", "Tolerance"])

    def test_help_and_version(self):
        rc, out, _ = calvora("help", "Round")
        self.assertEqual(rc, 0)
        self.assertEqual(out.splitlines()[0], "double Round(double x, int32_t n)")
        self.assertIn("usage: calvora Round X N", out)
        self.assertIn("  header: calvora/arith.h, arithmetic", out)
        # the paragraph's own line in the header, beside the export's
        rc, out, _ = calvora("help", "TPDF")
        self.assertEqual(out.splitlines()[1:4], [
            "  density; 1e-10 up to n = 1e5, 1e-13 beyond",
            "  family: Student t (x, degrees of freedom n): no guards but TINV's and TVAR's.",
            "  header: calvora/distributions/continuous.h, the continuous probability distributions"])
        rc, out, _ = calvora("help", "TINV")   # a description of its own above it, the family further up
        self.assertIn("  family: Student t (x, degrees of freedom n)", out)
        self.assertIn("Quantile: closed forms", out.splitlines()[1])
        for name, family in [("_ArrayCovar", "Paired samples"), ("CMul", "values and arithmetic"),
                             ("BetaINV", "Beta (x, shapes a, b).")]:
            with self.subTest(name=name):
                _, out, _ = calvora("help", name)
                self.assertIn("  family: " + family, out)
        _, out, _ = calvora("help", "ArrMax")   # a description of its own, and no family
        self.assertNotIn("family:", out)
        _, listing, _ = calvora("list")
        for name in [l.split()[0] for l in listing.splitlines()]:
            with self.subTest(name=name):
                _, out, _ = calvora("help", name)
                self.assertRegex(out, r"\n  header: calvora/\S+\.h, ")
        for prog in (calvora, norvale):
            rc, out, _ = prog("--version")
            self.assertEqual(rc, 0)
            self.assertRegex(out, r"^(calvora|norvale) \d+\.\d+\.\d+\n$")
            rc, out, _ = prog("--help")
            self.assertEqual(rc, 0)
            self.assertIn("usage:", out)


class Compat(unittest.TestCase):
    def test_each_entry_of_the_page_under_each_of_its_exports(self):
        page = pathlib.Path(__file__).resolve().parents[3] / "docs" / "compatibility.json"
        data = json.loads(page.read_text(encoding="utf-8"))
        for entry in data["entries"]:
            for name in entry["exports"]:
                with self.subTest(id=entry["id"], name=name):
                    host = norvale if name in ("Tolerance", "EI", "ES", "Info") else calvora
                    rc, out, err = host("--compat", name)
                    self.assertEqual((rc, err), (0, ""))
                    self.assertIn(entry["id"] + " (", out)
                    self.assertIn(f"  ours:     {entry['call']} = {entry['ours']}", out)
        # an export with two entries prints both; one without says so; wrong usage is refused
        rc, out, _ = calvora("--compat", "NormINV")
        self.assertEqual([l.split()[0] for l in out.splitlines() if l and not l.startswith(" ")],
                         ["ErfINV.near-one", "NormINV.lower-tail"])
        self.assertEqual(calvora("--compat", "Add"), (0, "Add gives its literal algorithm's results for every argument\n", ""))
        for args, message in [(["--compat", "NormIVN"], "unknown export 'NormIVN'"),
                              (["--compat", "NormINV", "3"], "--compat takes one export name"),
                              (["--compat"], "--compat needs a value")]:
            with self.subTest(args=args):
                rc, out, err = calvora(*args)
                self.assertEqual((rc, out), (2, ""))
                self.assertIn(message, err)


class WrongUsage(unittest.TestCase):
    def fails(self, prog, args, pattern, status=2, stdin=None):
        rc, out, err = prog(*args, stdin=stdin)
        self.assertEqual(rc, status, (args, err))
        self.assertEqual(out, "", args)
        self.assertEqual(err.count("\n"), 1, err)
        self.assertRegex(err, pattern, args)

    def test_calvora_errors(self):
        for args, pattern, stdin in [
            (["Rund", "2", "2"], r"unknown export 'Rund'; did you mean .*Round", None),
            (["cmul", "1,2", "3,4"], r"did you mean CMul", None),
            (["Round", "2"], r"Round: too few arguments: takes 2 \(X N\), 1 given", None),
            (["Round", "1", "2", "3"], r"too many arguments", None),
            (["Pi", "1"], r"too many arguments", None),
            (["Round", "abc", "2"], r"'abc' is not a number \(argument x\)", None),
            (["Round", "1", "2.5"], r"'2.5' is not a whole number \(argument n\)", None),
            (["Round", "1", "two"], r"'two' is not a number \(argument n\)", None),
            (["Round", "1", "3000000000"], r"outside the 32-bit range", None),
            (["IsPrime", "-1"], r"'-1' is outside the unsigned 64-bit range", None),
            (["CMul", "1,2,3", "3,4"], r"not a complex number RE,IM", None),
            (["CMul", "1,x", "3,4"], r"not a complex number", None),
            (["DMS2", "1.5,2"], r"not an angle", None),
            (["ArrMean", "1", "x"], r"'x' is not a number", None),
            (["ArrMean", "-"], r"'q' \(word 2 of standard input\) is not a number", "1 q\n"),
            (["_ArraySlope", "--x", "1", "2", "--y", "3"], r"same length", None),
            (["_ArraySlope", "1", "2"], r"--x X\.\.\. --y Y\.\.\.", None),
            (["_ArraySlope", "-"], r"two columns", "1 2 3\n"),
            (["ArrMean", "--x", "1"], r"paired-sample exports", None),
            (["_ArrayQuantile"], r"too few arguments", None),
            (["Primes", "1000000000"], r"too large", None),
            (["--digits", "0", "Pi"], r"--digits", None),
            (["--digits"], r"--digits needs a value", None),
            (["--bogus", "Pi"], r"unknown option --bogus", None),
            (["-x", "Pi"], r"unknown option -x", None),               # not taken for a name
            (["Round", "-lib", "2"], r"unknown option -lib", None),
            (["help"], r"help takes one export name", None),
            (["help", "Nope"], r"unknown export 'Nope'", None),
        ]:
            with self.subTest(args=args):
                self.fails(calvora, args, r"^calvora: .*" + pattern, stdin=stdin)

    def test_library_not_loadable(self):
        self.fails(calvora, ["--lib", "/nonexistent/libcalvora.so", "Pi"], r"^calvora: cannot load", status=1)
        self.fails(norvale, ["--lib", "/nonexistent/libnorvale.so", "fit", "40", "H7/g6"], r"^norvale: cannot load",
                   status=1)

    def test_explicit_library(self):
        lib = os.path.realpath(os.path.join(os.path.dirname(CALVORA), "libcalvora.so.1"))
        rc, out, _ = calvora("--lib", lib, "Epsilon")
        self.assertEqual((rc, out), (0, "2.220446049250313e-16\n"))

    def test_no_export_crashes_without_arguments(self):
        _, out, _ = calvora("list")
        for name in [l.split()[0] for l in out.splitlines()]:
            with self.subTest(name=name):
                rc, _, err = calvora(name, stdin="")
                self.assertIn(rc, (0, 2), (name, err))
                if rc == 2:
                    self.assertRegex(err, r"^calvora: " + re.escape(name) + r": too few arguments")

    def test_norvale_errors(self):
        for args, pattern in [
            (["fit", "40", "H7/G6"], r"both holes"),
            (["fit", "40", "h7", "g6"], r"both shafts"),
            (["fit", "40", "Q7/g6"], r"unknown fundamental deviation 'Q'"),
            (["fit", "40", "H19/g6"], r"unknown grade IT19"),
            (["fit", "40", "H07/g6"], r"unknown grade IT07"),
            (["fit", "40", "Js7/h6"], r"capitals"),
            (["fit", "40", "H/g6"], r"'H' is not a tolerance class"),
            (["fit", "4000", "H7/g6"], r"outside the sizes of ISO 286"),
            (["fit", "0", "H7/g6"], r"outside the sizes of ISO 286"),
            (["fit", "-5", "H7/g6"], r"size -5 mm is outside the sizes of ISO 286"),
            (["fit", "abc"], r"does not begin with a size"),
            (["fit", "40", "H7"], r"a fit is a hole and a shaft class"),
            (["fit"], r"give a size"),
            (["fit", "600", "H01/h6"], r"no standard tolerance IT01 at 600 mm"),
            (["hole", "40", "g6"], r"g6 is a shaft class"),
            (["shaft", "40", "H7"], r"H7 is a hole class"),
            (["fitt", "40", "H7/g6"], r"unknown command 'fitt'; did you mean fit"),
            (["Tol", "40", "IT7"], r"did you mean Tolerance"),
            (["EI", "40", "K"], r"EI: too few arguments"),
            (["EI", "x", "K", "IT7"], r"'x' is not a number"),
            (["Tolerance", "40", "IT7", "--json"], r"--json and --svg go with fit"),
            (["fit", "40", "H7/g6", "--svg"], r"--svg needs a value"),
        ]:
            with self.subTest(args=args):
                self.fails(norvale, args, r"^norvale: .*" + pattern)

    def test_unwritable_svg_says_why(self):
        self.fails(norvale, ["fit", "40", "H7/g6", "--svg", "/nonexistent/dir/x.svg"],
                   r"^norvale: cannot write /nonexistent/dir/x\.svg: No such file or directory$", status=1)
        if os.path.exists("/dev/full"):   # opens, but the write fails
            self.fails(norvale, ["fit", "40", "H7/g6", "--svg", "/dev/full"],
                       r"^norvale: cannot write /dev/full: No space left on device$", status=1)

    def test_no_arguments_give_the_usage(self):
        for prog, name in ((calvora, "calvora"), (norvale, "norvale")):
            with self.subTest(prog=name):
                rc, out, err = prog()
                self.assertEqual((rc, out), (2, ""))
                self.assertTrue(err.startswith(f"usage: {name} "), err)
                self.assertNotIn("no export", err)

    def test_norvale_help_on_the_calculator(self):
        for cmd in ("fit", "hole", "shaft"):
            with self.subTest(cmd=cmd):
                rc, out, err = norvale("help", cmd)
                self.assertEqual((rc, err), (0, ""))
                self.assertIn("usage: norvale [--lib PATH] fit SIZE HOLE/SHAFT", out)
                self.assertIn("fit 40 H7/g6", out)
                self.assertIn("hole lower = EI", out)
        self.fails(norvale, ["help", "fitt"], r"unknown export 'fitt'")


class ReadingNumbers(unittest.TestCase):
    """What a word means as an argument: every spelling of a value is that value,
    and a word whose value the program cannot pass on is refused, not changed."""

    def test_whole_numbers_in_any_spelling(self):
        for args, expected in [
            (["Hex", "0xFF"], "result = 2\nbuf = FF\n"),
            (["Round", "2.675", "2.0"], "2.67\n"),
            (["Fib", "1e1"], "55\n"),
            (["Fib", "0x1p4"], "987\n"),
            (["Fib", "+10"], "55\n"),
            (["Fib", "1000e-2"], "55\n"),
            (["Mod", "-0x7", "3.0e0"], "-1\n"),
            (["Fib", "-0"], "0\n"),
            (["IsPrime", "1.8446744073709551557e19"], "1\n"),   # exact, though no double holds it
            (["DMS2", "12.0,3e1,45,0"], "12.5125\n"),
        ]:
            with self.subTest(args=args):
                rc, out, err = calvora(*args)
                self.assertEqual((rc, err, out), (0, "", expected))

    def test_what_is_not_a_whole_number_in_range(self):
        for args, pattern in [
            (["Fib", "1.5"], r"'1\.5' is not a whole number \(argument n\)"),
            (["Fib", "0x1.8p0"], r"'0x1\.8p0' is not a whole number"),
            (["Fib", "1e-400"], r"'1e-400' is not a whole number"),
            (["Fib", "inf"], r"'inf' is not a whole number"),
            (["Fib", "nan"], r"'nan' is not a whole number"),
            (["Fib", "x1"], r"'x1' is not a number"),
            (["Fib", "3e9"], r"'3e9' is outside the 32-bit range"),
            (["Fib", "-2147483649"], r"outside the 32-bit range"),
            # read exactly: 2^31 written with a fraction of zeros is still out of range
            (["Fib", "2147483648.000"], r"outside the 32-bit range"),
            (["IsPrime", "18446744073709551616"], r"outside the unsigned 64-bit range"),
            (["IsPrime", "1e400"], r"outside the unsigned 64-bit range"),
            (["IsPrime", "-1e0"], r"outside the unsigned 64-bit range"),
        ]:
            with self.subTest(args=args):
                rc, out, err = calvora(*args)
                self.assertEqual((rc, out), (2, ""), err)
                self.assertRegex(err, r"^calvora: \w+: .*" + pattern)
        rc, out, _ = calvora("Fib", "-2147483648")   # the edge itself is in range
        self.assertEqual(rc, 0)

    def test_numbers_no_double_holds_are_refused(self):
        over = r"out of range: beyond the largest double"
        under = r"out of range: not 0, yet so small that it would read as 0 \(the smallest double is 4\.9e-324\)"
        for args, pattern, stdin in [
            (["Round", "1e999", "2"], over, None),
            (["Round", "-1e999", "2"], over, None),
            (["Round", "0x1p1024", "2"], over, None),
            (["Round", "1e-400", "2"], under, None),
            (["Round", "-2e-324", "2"], under, None),                 # below half the smallest subnormal
            (["CAbs", "1,1e999"], r"'1e999' in '1,1e999' is " + over, None),
            (["ArrMean", "1", "1e999"], over + r".*\(sample value\)", None),
            (["ArrMean", "-"], r"'1e-999' \(word 2 of standard input\) is " + under, "1 1e-999\n"),
            (["Rnd", "1e39"], r"beyond the largest float", None),
            (["Rnd", "1e-50"], r"it would read as 0 \(the smallest float is 1\.4e-45\)", None),
        ]:
            with self.subTest(args=args):
                rc, out, err = calvora(*args, stdin=stdin)
                self.assertEqual((rc, out), (2, ""), err)
                self.assertRegex(err, r"^calvora: \w+: .*" + pattern)
        # what a double does hold is read as written: infinities, subnormals, zeros of any exponent
        for args, expected in [(["Abs", "inf"], "inf\n"), (["Abs", "-inf"], "inf\n"),
                               (["Abs", "4e-320"], "4e-320\n"), (["Abs", "0x1p-1074"], "5e-324\n"),
                               (["Abs", "3e-324"], "5e-324\n"), (["Abs", "0e-999"], "0\n"),
                               (["Abs", "1.7976931348623157e308"], "1.7976931348623157e+308\n")]:
            with self.subTest(args=args):
                rc, out, err = calvora(*args)
                self.assertEqual((rc, err, out), (0, "", expected))

    def test_nan_prints_without_a_sign(self):
        for args in (["Sqrt", "-1"], ["Abs", "-nan"], ["Ln", "-1"]):
            with self.subTest(args=args):
                rc, out, _ = calvora(*args)
                self.assertEqual((rc, out), (0, "nan\n"))
        rc, out, _ = calvora("ArrSort", "1", "-nan", "0")
        self.assertEqual(out, "1 nan 0\n")

    def test_nul_on_standard_input_is_named(self):
        p = subprocess.run([CALVORA, "ArrMean", "-"], input=b"1 2\x003\n", capture_output=True, timeout=60)
        self.assertEqual((p.returncode, p.stdout), (2, b""))
        self.assertEqual(p.stderr.count(b"\n"), 1, p.stderr)
        self.assertIn(b"standard input holds a NUL byte, in '2\\x003' (word 2 of standard input)", p.stderr)


class NorvaleExports(unittest.TestCase):
    def test_the_four_exports(self):
        for args, expected in [
            (["Tolerance", "40", "IT7"], "25\n"),
            (["EI", "40", "K", "IT7"], "-18\n"),
            (["ES", "40", "k", "IT6"], "18\n"),
            (["EI", "40", "JS", "IT7"], "-12.5\n"),
            (["EI", "40", "Q", "IT7"], "310\n"),   # the library's own reading of an unknown letter
        ]:
            with self.subTest(args=args):
                rc, out, err = norvale(*args)
                self.assertEqual((rc, out, err), (0, expected, ""))
        rc, out, _ = norvale("Info")
        self.assertRegex(out, r"^norvale\.dll wurde erstellt am \d\d-\d\d-\d{4} um \d\d:\d\d:\d\d\.\n$")


# Hand-computed at 40 mm (range 30..50 / 30..40): IT7 = 25, IT6 = 16; H: EI = 0;
# g: es = -9; k: ei = +2; s: ei = +43.
FITS = {
    "H7/g6": dict(kind="clearance", hole=(25, 0), shaft=(-9, -25), max_c=50, min_c=9,
                  lines=["maximum clearance     50 µm", "minimum clearance     9 µm"],
                  sizes=("40.025", "40.000", "39.991", "39.975")),
    "H7/k6": dict(kind="transition", hole=(25, 0), shaft=(18, 2), max_c=23, min_c=-18,
                  lines=["maximum clearance     23 µm", "maximum interference  18 µm"],
                  sizes=("40.025", "40.000", "40.018", "40.002")),
    "H7/s6": dict(kind="interference", hole=(25, 0), shaft=(59, 43), max_c=-18, min_c=-59,
                  lines=["maximum interference  59 µm", "minimum interference  18 µm"],
                  sizes=("40.025", "40.000", "40.059", "40.043")),
}


class FitCalculator(unittest.TestCase):
    def test_table_of_three_kinds(self):
        for fit, h in FITS.items():
            with self.subTest(fit=fit):
                rc, out, err = norvale("fit", "40", fit)
                self.assertEqual((rc, err), (0, ""))
                lines = out.splitlines()
                self.assertEqual(lines[0], f"Fit 40 {fit}: {h['kind']} fit")
                hole = next(l for l in lines if l.startswith("hole ")).split()
                shaft = next(l for l in lines if l.startswith("shaft ")).split()
                sign = lambda v: "0" if v == 0 else f"{v:+d}"
                self.assertEqual(hole[2:], [sign(h["hole"][0]), sign(h["hole"][1]), "25", *h["sizes"][:2]])
                self.assertEqual(shaft[2:], [sign(h["shaft"][0]), sign(h["shaft"][1]), "16", *h["sizes"][2:]])
                for expected in h["lines"]:
                    self.assertIn(expected, lines)
                self.assertIn("kind of fit           " + h["kind"], lines)

    def test_json_parses_back(self):
        for fit, h in FITS.items():
            with self.subTest(fit=fit):
                rc, out, _ = norvale("fit", "40", fit, "--json")
                self.assertEqual(rc, 0)
                d = json.loads(out)
                self.assertEqual(d["fit"], h["kind"])
                self.assertEqual(d["size_mm"], 40)
                self.assertEqual((d["hole"]["upper_deviation_um"], d["hole"]["lower_deviation_um"]), h["hole"])
                self.assertEqual((d["shaft"]["upper_deviation_um"], d["shaft"]["lower_deviation_um"]), h["shaft"])
                self.assertEqual((d["maximum_clearance_um"], d["minimum_clearance_um"]), (h["max_c"], h["min_c"]))
                self.assertEqual(d["shaft"]["maximum_size_mm"], float(h["sizes"][2]))
                self.assertEqual((d["hole"]["grade"], d["shaft"]["class"]), ("IT7", fit[3:]))
                self.assertEqual(d["notes"], [])

    def test_ways_of_writing_a_fit(self):
        _, reference, _ = norvale("fit", "40", "H7/g6", "--json")
        for words in (["40H7/g6"], ["40", "H7", "g6"], ["40", "g6/H7"], ["40", "H7/", "g6"]):
            with self.subTest(words=words):
                rc, out, _ = norvale("fit", *words, "--json")
                self.assertEqual((rc, out), (0, reference))
        # small letter: shaft, capital: hole, whichever comes first
        rc, out, _ = norvale("fit", "40", "h7/G6", "--json")
        d = json.loads(out)
        self.assertEqual((d["hole"]["class"], d["shaft"]["class"], d["fit"]), ("G6", "h7", "clearance"))
        self.assertEqual((d["hole"]["lower_deviation_um"], d["shaft"]["lower_deviation_um"]), (9, -25))

    def test_single_classes(self):
        rc, out, _ = norvale("shaft", "40", "js7", "--json")
        d = json.loads(out)
        self.assertEqual((d["shaft"]["upper_deviation_um"], d["shaft"]["lower_deviation_um"]), (12.5, -12.5))
        self.assertEqual((d["shaft"]["maximum_size_mm"], d["shaft"]["minimum_size_mm"]), (40.0125, 39.9875))
        self.assertNotIn("fit", d)
        rc, out, _ = norvale("hole", "40", "K7")   # upper -2 + delta 9 = 7, lower 7 - 25
        self.assertEqual(out.splitlines()[-1].split(), ["hole", "K7", "+7", "-18", "25", "40.007", "39.982"])

    def test_note_where_the_standard_has_no_deviation(self):
        rc, out, _ = norvale("hole", "10", "T7")   # T starts above 24 mm; the library applies the rule anyway
        self.assertEqual(rc, 0)
        self.assertIn("note: ISO 286 gives no fundamental deviation for holes T up to 24 mm", out)
        self.assertIn("+6", out.split())

    def test_svg_is_well_formed(self):
        with tempfile.TemporaryDirectory() as tmp:
            for fit, h in FITS.items():
                with self.subTest(fit=fit):
                    path = os.path.join(tmp, "fit.svg")
                    rc, out, _ = norvale("fit", "40", fit, "--svg", path)
                    self.assertEqual(rc, 0)
                    self.assertTrue(out.startswith("Fit 40"))
                    root = ET.parse(path).getroot()
                    ns = "{http://www.w3.org/2000/svg}"
                    self.assertEqual(root.tag, ns + "svg")
                    texts = [t.text for t in root.iter(ns + "text")]
                    self.assertIn(f"40 {fit}: {h['kind']} fit", texts)
                    self.assertIn("ES +25", texts)
                    self.assertIn(f"ei {h['shaft'][1]:+d}", texts)
                    boxes = [r for r in root.iter(ns + "rect") if r.get("stroke")]
                    self.assertEqual(len(boxes), 2)
                    # the hole's box spans 25 um, the shaft's 16: heights in that ratio
                    hb, sb = (float(b.get("height")) for b in boxes)
                    self.assertAlmostEqual(hb / sb, 25 / 16, places=2)
                    for el in root.iter():
                        for attr in ("href", "{http://www.w3.org/1999/xlink}href"):
                            self.assertIsNone(el.get(attr))   # self-contained


if __name__ == "__main__":
    CALVORA, NORVALE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v"])
