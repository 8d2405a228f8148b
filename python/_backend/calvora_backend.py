"""The build backend of the calvora distribution (PEP 517 and PEP 660).

It needs nothing beyond the standard library, so that `pip install
--no-build-isolation --no-index ./python` works in a plain `python3 -m venv`
(which has pip but no wheel package).  A wheel holds the packages calvora and
norvale as they lie in the tree: the Python files, the type stubs, py.typed,
and whatever built files sit beside them (libcalvora.so, libnorvale.so, the
extension calvora._ufunc).  The project's CMake build stages such a tree and
runs this file as a program to make its wheel:

    python3 calvora_backend.py [--root DIR] OUTDIR

A wheel with built files is tagged for this platform (and, with the
extension, for the CPython it was built for); without them it is pure.
"""
import base64
import hashlib
import io
import os
import pathlib
import re
import sys
import sysconfig
import tarfile
import time
import zipfile

PACKAGES = ("calvora", "norvale")
_PACKAGE_FILES = re.compile(r".*\.pyi?$|py\.typed$|.*\.so(\.\d+)*$|.*\.dylib$|.*\.dll$|.*\.pyd$")
_EXTENSION = re.compile(r"^_ufunc\.(?:cpython-(\d+)[^.]*\.so|cp(\d+)[^.]*\.pyd)$")


# ------------------------------------------------------------ pyproject.toml

def _toml(text):
    """The [project] table of pyproject.toml: tomllib where there is one, else the subset this file uses."""
    try:
        import tomllib
        return tomllib.loads(text).get("project", {})
    except ImportError:
        pass
    project, table, key, items = {}, None, None, None
    for raw in text.splitlines():
        line = raw.split(" #")[0].strip()
        if not line or line.startswith("#"):
            continue
        if items is not None:                       # inside a multi-line array
            if line.startswith("]"):
                table[key], items = items, None
            else:
                items += re.findall(r'"((?:[^"\\]|\\.)*)"', line)
            continue
        m = re.match(r"\[([\w.-]+)\]$", line)
        if m:
            name = m.group(1)
            table = project if name == "project" else project.setdefault(name[8:], {}) \
                if name.startswith("project.") else None
            continue
        m = re.match(r'([\w"-]+)\s*=\s*(.*)$', line)
        if not m or table is None:
            continue
        key, value = m.group(1).strip('"'), m.group(2)
        if value.startswith("["):
            if value.endswith("]"):
                table[key] = re.findall(r'"((?:[^"\\]|\\.)*)"', value)
            else:
                items = re.findall(r'"((?:[^"\\]|\\.)*)"', value)
        elif value.startswith("{"):
            table[key] = dict(re.findall(r'(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"', value))
        else:
            table[key] = value.strip('"')
    return project


def _project(root):
    p = _toml((root / "pyproject.toml").read_text(encoding="utf-8"))
    return p


def _metadata(root):
    p = _project(root)
    lines = ["Metadata-Version: 2.1", f"Name: {p['name']}", f"Version: {p['version']}"]
    if p.get("description"):
        lines.append(f"Summary: {p['description']}")
    if p.get("license", {}).get("text"):
        lines.append(f"License: {p['license']['text']}")
    lines += [f"Classifier: {c}" for c in p.get("classifiers", [])]
    if p.get("requires-python"):
        lines.append(f"Requires-Python: {p['requires-python']}")
    for extra, reqs in p.get("optional-dependencies", {}).items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {r}; extra == "{extra}"' for r in reqs]
    body = ""
    readme = p.get("readme")
    if readme and (root / readme).exists():
        lines.append("Description-Content-Type: text/markdown")
        body = "\n" + (root / readme).read_text(encoding="utf-8")
    return p["name"], p["version"], "\n".join(lines) + "\n" + body


# ------------------------------------------------------------------ wheels

def _package_files(root):
    files = []
    for pkg in PACKAGES:
        d = root / pkg
        for f in sorted(d.iterdir()):
            if f.is_file() and _PACKAGE_FILES.match(f.name):
                files.append((f"{pkg}/{f.name}", f))
    return files


def _tag(files):
    built = [arc for arc, _ in files if not arc.endswith((".py", ".pyi", "py.typed"))]
    if not built:
        return "py3-none-any", True
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    for arc in built:
        m = _EXTENSION.match(arc.split("/")[-1])
        if m:
            v = m.group(1) or m.group(2)
            return f"cp{v}-cp{v}-{platform}", False
    return f"py3-none-{platform}", False


def _write_wheel(out_dir, name, version, metadata, files, tag, purelib, extra=()):
    """Write the wheel; files are (archive name, path) and extra (archive name, bytes)."""
    dist = f"{name}-{version}.dist-info"
    filename = f"{name}-{version}-{tag}.whl"
    wheel_text = (f"Wheel-Version: 1.0\nGenerator: calvora_backend\nRoot-Is-Purelib: {str(purelib).lower()}\n"
                  f"Tag: {tag}\n")
    entries = [(arc, p.read_bytes(), os.access(p, os.X_OK)) for arc, p in files]
    entries += [(arc, data, False) for arc, data in extra]
    entries += [(f"{dist}/METADATA", metadata.encode(), False), (f"{dist}/WHEEL", wheel_text.encode(), False)]
    record = []
    for arc, data, _ in entries:
        digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
        record.append(f"{arc},sha256={digest},{len(data)}")
    record.append(f"{dist}/RECORD,,")
    entries.append((f"{dist}/RECORD", ("\n".join(record) + "\n").encode(), False))
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    stamp = time.localtime(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")))[:6]
    with zipfile.ZipFile(out / filename, "w", zipfile.ZIP_DEFLATED) as z:
        for arc, data, executable in entries:
            info = zipfile.ZipInfo(arc, stamp)
            info.external_attr = (0o755 if executable else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return filename


def wheel(root, out_dir):
    root = pathlib.Path(root)
    name, version, metadata = _metadata(root)
    files = _package_files(root)
    tag, purelib = _tag(files)
    return _write_wheel(out_dir, name, version, metadata, files, tag, purelib)


# --------------------------------------------------------------- the hooks

def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    return wheel(pathlib.Path.cwd(), wheel_directory)


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    """A wheel of one .pth file that puts this tree on the path."""
    root = pathlib.Path.cwd()
    name, version, metadata = _metadata(root)
    pth = (str(root.resolve()) + "\n").encode()
    return _write_wheel(wheel_directory, name, version, metadata, [], "py3-none-any", True,
                        extra=[(f"__editable__.{name}-{version}.pth", pth)])


def build_sdist(sdist_directory, config_settings=None):
    root = pathlib.Path.cwd()
    name, version, metadata = _metadata(root)
    base = f"{name}-{version}"
    out = pathlib.Path(sdist_directory) / f"{base}.tar.gz"
    skip = re.compile(r"__pycache__|.*\.egg-info|build|dist|.*\.so(\.\d+)*|.*\.pyc")

    def keep(info):
        parts = pathlib.PurePosixPath(info.name).parts
        return None if any(skip.fullmatch(p) for p in parts) else info
    with tarfile.open(out, "w:gz", format=tarfile.PAX_FORMAT) as tar:
        for item in sorted(root.iterdir()):
            if not skip.fullmatch(item.name):
                tar.add(item, arcname=f"{base}/{item.name}", filter=keep)
        data = metadata.encode()
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        info.size, info.mtime = len(data), int(time.time())
        tar.addfile(info, io.BytesIO(data))
    return out.name


def main(argv):
    root = pathlib.Path.cwd()
    if argv[:1] == ["--root"]:
        root, argv = pathlib.Path(argv[1]), argv[2:]
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(argv[0])
    name = _project(root)["name"]
    for old in out.glob(f"{name}-*.whl"):
        old.unlink()
    print(out / wheel(root, out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
