"""`pip install` of the package, offline, and the library found in the package's directory."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

PYROOT = pathlib.Path(__file__).resolve().parents[1]


def have(module):
    return subprocess.run([sys.executable, "-c", f"import {module}"], capture_output=True).returncode == 0


@unittest.skipUnless(have("pip") and have("setuptools") and have("wheel"), "pip, setuptools or wheel is missing")
class Install(unittest.TestCase):
    def test_installed_package_finds_the_library_beside_it(self):
        libs = {n: os.environ.get(f"{n.upper()}_LIBRARY") for n in ("calvora", "norvale")}
        if not all(libs.values()):
            self.skipTest("CALVORA_LIBRARY and NORVALE_LIBRARY name the built libraries")
        with tempfile.TemporaryDirectory() as tmp:
            src, target = pathlib.Path(tmp) / "src", pathlib.Path(tmp) / "site"
            shutil.copytree(PYROOT, src, ignore=shutil.ignore_patterns("__pycache__", "build", "*.egg-info"))
            env = {k: v for k, v in os.environ.items()
                   if k not in ("CALVORA_LIBRARY", "NORVALE_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
            r = subprocess.run([sys.executable, "-m", "pip", "install", "--no-index", "--no-build-isolation",
                                "--no-deps", "--quiet", "--target", str(target), str(src)],
                               capture_output=True, text=True, env=env, cwd=tmp)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
            self.assertEqual(sorted(p.name for p in (target / "calvora").glob("*.py")),
                             ["__init__.py", "_binding.py", "_signatures.py", "ufunc.py"])
            self.assertTrue((target / "norvale" / "_signatures.py").exists())
            for n, lib in libs.items():
                shutil.copy(lib, target / n / f"lib{n}.so")
            code = ("import calvora, norvale\n"
                    "print(calvora.Add(1, 2), norvale.fit('40 H7/g6').kind)\n"
                    "print(calvora.library_path())\nprint(norvale.library_path())\n")
            r = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                               env=dict(env, PYTHONPATH=str(target)), cwd=tmp)
            self.assertEqual(r.returncode, 0, r.stderr)
            out = r.stdout.splitlines()
            self.assertEqual(out[0], "3.0 clearance")
            self.assertEqual(out[1:], [str(target / "calvora" / "libcalvora.so"),
                                       str(target / "norvale" / "libnorvale.so")])


if __name__ == "__main__":
    unittest.main()
