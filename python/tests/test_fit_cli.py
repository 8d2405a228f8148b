"""The Python fit calculator against the command-line one (NORVALE_CLI), class by class.

Every tolerance class the calculators accept (each letter, hole and shaft,
each grade 01, 0 ... 18) is computed, and every size range (one size inside
each intermediate range, which the main ranges are unions of) is met by every
letter and every grade, by norvale.fit and by `norvale fit SIZE HOLE/SHAFT
--json`; the two must give the same numbers as the JSON prints them, the same
kind of fit, and refuse the same requests.
"""
import concurrent.futures
import json
import os
import subprocess
import unittest

import norvale

# One size inside each intermediate range (the main ranges are unions of them),
# the boundaries themselves included.
BOUNDS = (3, 6, 10, 14, 18, 24, 30, 40, 50, 65, 80, 100, 120, 140, 160, 180, 200, 225, 250, 280, 315, 355,
          400, 450, 500, 560, 630, 710, 800, 900, 1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240, 2500,
          2800, 3150)
SIZES = tuple(b if i % 2 else (BOUNDS[i - 1] + b) / 2 if i else 1.5 for i, b in enumerate(BOUNDS))


def fixed(v, keep):
    """A number as the command-line calculator prints it: six decimals, trailing zeros cut to `keep`."""
    s = f"{v + 0.0:.6f}".rstrip("0")
    whole, frac = s.split(".")
    s = whole + ("." + frac.ljust(keep, "0") if frac or keep else "")
    return "0" if s == "-0" else s


def cli():
    path = os.environ.get("NORVALE_CLI")
    if not path:
        raise unittest.SkipTest("NORVALE_CLI names the command-line calculator (CTest sets it)")
    return path


def run(program, size, hole, shaft):
    r = subprocess.run([program, "--lib", norvale.library_path(), "fit", fixed(size, 0), f"{hole}/{shaft}",
                        "--json"], capture_output=True, text=True)
    if r.returncode:
        return r.returncode, r.stderr
    return 0, json.loads(r.stdout, parse_float=str, parse_int=str)


def expected(size, hole, shaft):
    """What the Python calculator gives, in the command-line calculator's JSON form."""
    try:
        f = norvale.fit(size, f"{hole}/{shaft}")
    except ValueError as e:
        return 2, str(e)
    def zone(z):
        return {"class": z.cls, "letter": z.letter, "grade": z.grade,
                "upper_deviation_um": fixed(z.upper, 0), "lower_deviation_um": fixed(z.lower, 0),
                "tolerance_um": fixed(z.tolerance, 0), "maximum_size_mm": fixed(z.max_size, 3),
                "minimum_size_mm": fixed(z.min_size, 3)}
    return 0, {"size_mm": fixed(size, 0), "hole": zone(f.hole), "shaft": zone(f.shaft),
               "maximum_clearance_um": fixed(f.max_clearance, 0), "minimum_clearance_um": fixed(f.min_clearance, 0),
               "fit": f.kind}


class EveryClass(unittest.TestCase):
    def compare(self, program, requests):
        workers = max(1, min(8, os.cpu_count() or 1))
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            got = list(pool.map(lambda r: run(program, *r), requests))
        bad = []
        for req, (rc, out) in zip(requests, got):
            want_rc, want = expected(*req)
            if rc or want_rc:
                if (rc == 0) != (want_rc == 0):
                    bad.append(f"{req}: command line {rc} {out!r}, Python {want_rc} {want!r}")
                continue
            out.pop("notes")
            if out != want:
                bad.append(f"{req}: command line {out}, Python {want}")
        self.assertEqual(bad[:10], [], f"{len(bad)} of {len(requests)} requests differ")

    def test_every_letter_and_grade_in_every_size_range(self):
        program = cli()
        # Each call takes the hole and the shaft of one letter and grade.  The
        # grade turns with the size and the letter, so that every letter meets
        # every size range, every grade every size range, and every letter
        # every grade (all three pairs, in 28 x 41 calls rather than 28 x 41 x 20).
        G = norvale.GRADES
        requests = [(s, L + G[(i + j) % len(G)], L.lower() + G[(i + j) % len(G)])
                    for j, L in enumerate(norvale.LETTERS) for i, s in enumerate(SIZES)]
        self.assertEqual({(r[1].rstrip("0123456789"), r[1][len(r[1].rstrip("0123456789")):]) for r in requests},
                         {(L, g) for L in norvale.LETTERS for g in G})
        self.compare(program, requests)

    def test_both_refuse_the_same_classes(self):
        program = cli()
        texts = ["Q7", "H19", "H07", "H00", "Js7", "jS7", "Hh7", "H", "7", "H7x", "ABC7", "ZD7", "h-7", "H+7",
                 "H7.0", "H 7"]
        requests = [(40, t, "h6") for t in texts] + [(40, "H7", t.swapcase()) for t in texts]
        for size, hole, shaft in requests:
            with self.subTest(hole=hole, shaft=shaft):
                rc, out = run(program, size, hole, shaft)
                want_rc, want = expected(size, hole, shaft)
                self.assertEqual((rc != 0, want_rc != 0), (True, True), (out, want))


if __name__ == "__main__":
    unittest.main()
