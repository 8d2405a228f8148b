"""The committed signature tables match the headers they are generated from."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

PYROOT = pathlib.Path(__file__).resolve().parents[1]
GEN = PYROOT / "tools" / "gen_signatures.py"


def include_dir():
    d = pathlib.Path(os.environ.get("CALVORA_INCLUDE_DIR") or PYROOT.parent / "include")
    if not (d / "calvora.h").exists() or not (PYROOT.parent / "tools" / "exports" / "signatures.py").exists():
        raise unittest.SkipTest("the headers are not at hand (not a source tree)")
    return d


def check(include):
    return subprocess.run([sys.executable, str(GEN), "--check", "--include", str(include)],
                          capture_output=True, text=True)


class Tables(unittest.TestCase):
    def test_committed_tables_are_up_to_date(self):
        r = check(include_dir())
        self.assertEqual(r.returncode, 0, r.stderr + "\nrun python/tools/gen_signatures.py and commit the result")

    def check_with(self, declaration):
        """--check over a copy of the headers with one more declaration in arith.h."""
        with tempfile.TemporaryDirectory() as tmp:
            inc = pathlib.Path(tmp) / "include"
            shutil.copytree(include_dir(), inc)
            with open(inc / "calvora" / "arith.h", "a", encoding="utf-8") as f:
                f.write("\n" + declaration + "\n")
            return check(inc)

    def test_check_notices_a_changed_header(self):
        r = self.check_with("CALVORA_API double Twice(double x); /* 2x */")
        self.assertEqual(r.returncode, 1)
        self.assertIn("calvora/_signatures.py is out of date", r.stderr)
        self.assertNotIn("norvale", r.stderr)

    def test_a_written_pointer_needs_its_room_declared(self):
        r = self.check_with("CALVORA_API int32_t Digits(int32_t n, char *buf);")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("Digits: pointer buf needs CALVORA_OUT(room)", r.stderr)
        r = self.check_with("CALVORA_API int32_t Digits(int32_t n, CALVORA_OUT(Twice(n)) char *buf);")
        self.assertIn("room 'Twice(n)' is neither a count nor a rule", r.stderr)

    def test_tables_describe_every_export_once(self):
        sys.path.insert(0, str(PYROOT))
        from calvora._signatures import EXPORTS as C, RECORDS
        from norvale._signatures import EXPORTS as N
        self.assertEqual(len({e[0] for e in C}), len(C))
        self.assertEqual(len(C), 235)
        self.assertEqual(len(N), 4)
        self.assertEqual(set(RECORDS), {"Complex", "DmsAngle", "MachineParams"})


if __name__ == "__main__":
    unittest.main()
