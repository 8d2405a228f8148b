"""Installing the package offline into fresh virtual environments (a plain `python3 -m venv`)."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

PYROOT = pathlib.Path(__file__).resolve().parents[1]

# What a program run in the venv checks: the calls, where the libraries came
# from, and that the stubs beside the modules describe them.
CHECK = r'''
import ast, pathlib, sys
import calvora, norvale
print(calvora.Add(1, 2), calvora.TCDF(0.5, 3) == calvora.TCDF(0.5, 3), norvale.fit(40, "H7/g6").kind)
print(calvora.library_path())
print(norvale.library_path())
for mod in (calvora, norvale):
    d = pathlib.Path(mod.__file__).parent
    tree = ast.parse((d / "__init__.pyi").read_text())
    declared = {n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))}
    declared |= {n.target.id for n in tree.body if isinstance(n, ast.AnnAssign)}
    missing = set(mod.__all__) - declared
    assert not missing, (mod.__name__, sorted(missing)[:5])
    assert (d / "py.typed").exists()
assert (pathlib.Path(calvora.__file__).parent / "ufunc.pyi").exists()
try:
    import calvora.ufunc as U, numpy
except ImportError as e:
    print("no ufunc:", e)
else:
    x = numpy.linspace(-2, 2, 5)
    assert U.NormCDF(x, 0, 1).tolist() == [calvora.NormCDF(v, 0, 1) for v in x]
    print("ufunc", len(U.exports))
'''


def clean_env():
    return {k: v for k, v in os.environ.items()
            if k not in ("CALVORA_LIBRARY", "NORVALE_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH", "PYTHONHOME")
            and not k.startswith("PIP_")}


class Venv(unittest.TestCase):
    def make_venv(self, where, system_site=False):
        args = [sys.executable, "-m", "venv"] + (["--system-site-packages"] if system_site else []) + [str(where)]
        r = subprocess.run(args, capture_output=True, text=True, env=clean_env())
        if r.returncode != 0:
            self.skipTest(f"{sys.executable} cannot make a venv (Debian: python3-venv): {r.stdout}{r.stderr}".strip())
        return where / "bin" / "python"

    def pip_install(self, python, *what):
        r = subprocess.run([str(python), "-m", "pip", "install", "--no-index", "--disable-pip-version-check",
                            "--quiet", *what], capture_output=True, text=True, env=clean_env(), cwd=python.parents[2])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def run_check(self, python, env=None):
        r = subprocess.run([str(python), "-c", CHECK], capture_output=True, text=True, cwd=python.parents[2],
                           env=dict(clean_env(), **(env or {})))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        return r.stdout.splitlines()

    def site_packages(self, python):
        return pathlib.Path(subprocess.run([str(python), "-c", "import calvora, os; print(os.path.dirname("
                                                               "os.path.dirname(calvora.__file__)))"],
                                           capture_output=True, text=True, env=clean_env(),
                                           cwd=python.parents[2]).stdout.strip())

    def test_source_tree_installs_offline_in_a_plain_venv(self):
        libs = {n: os.environ.get(f"{n.upper()}_LIBRARY") for n in ("calvora", "norvale")}
        if not all(libs.values()):
            self.skipTest("CALVORA_LIBRARY and NORVALE_LIBRARY name the built libraries")
        with tempfile.TemporaryDirectory() as tmp:
            tmp = pathlib.Path(tmp)
            src = tmp / "src"
            shutil.copytree(PYROOT, src, ignore=shutil.ignore_patterns("__pycache__", "build", "*.egg-info", "*.so*"))
            python = self.make_venv(tmp / "venv")
            # the venv has pip and no wheel package: the build backend needs neither
            self.pip_install(python, "--no-build-isolation", str(src))
            site = self.site_packages(python)
            self.assertEqual(site.parent.parent.parent, tmp / "venv")
            self.assertEqual(sorted(p.name for p in (site / "calvora").iterdir() if p.name != "__pycache__"),
                             ["__init__.py", "__init__.pyi", "_binding.py", "_signatures.py", "py.typed",
                              "ufunc.py", "ufunc.pyi"])
            out = self.run_check(python, {"CALVORA_LIBRARY": libs["calvora"], "NORVALE_LIBRARY": libs["norvale"]})
            self.assertEqual(out[0], "3.0 True clearance")
            self.assertEqual(out[1:3], [libs["calvora"], libs["norvale"]])
            self.assertIn("no ufunc:", out[3])

    def wheel(self):
        d = os.environ.get("CALVORA_WHEEL_DIR")
        wheels = sorted(pathlib.Path(d).glob("calvora-*.whl")) if d else []
        if not wheels:
            self.skipTest("CALVORA_WHEEL_DIR holds the wheel of the build (CTest sets it)")
        return wheels[-1]

    def test_wheel_of_the_build_carries_its_libraries(self):
        wheel = self.wheel()
        with tempfile.TemporaryDirectory() as tmp:
            python = self.make_venv(pathlib.Path(tmp) / "venv")
            self.pip_install(python, str(wheel))
            site = self.site_packages(python)
            out = self.run_check(python)          # no CALVORA_LIBRARY: the first call finds the one beside it
            self.assertEqual(out[0], "3.0 True clearance")
            self.assertEqual(out[1:3], [str(site / "calvora" / "libcalvora.so"), str(site / "norvale" / "libnorvale.so")])
            if os.environ.get("CALVORA_UFUNC") == "ON":
                self.assertTrue(list((site / "calvora").glob("_ufunc.*")), "the wheel lacks the extension")
            # a plain venv has no numpy: calvora.ufunc says what it needs
            self.assertIn("no ufunc: calvora.ufunc needs numpy", out[3])

    def test_wheel_ufuncs_in_a_venv_that_sees_numpy(self):
        if os.environ.get("CALVORA_UFUNC") != "ON":
            self.skipTest("the build made no ufunc extension (it needs numpy and the Python headers)")
        wheel = self.wheel()
        with tempfile.TemporaryDirectory() as tmp:
            python = self.make_venv(pathlib.Path(tmp) / "venv", system_site=True)
            self.pip_install(python, "--ignore-installed", str(wheel))
            out = self.run_check(python)
            self.assertEqual(out[3], "ufunc 194")


if __name__ == "__main__":
    unittest.main()
