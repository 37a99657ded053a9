"""The one abi3 wheel on the CPython releases of Debian's suites, a debug
build, and the pure-Python build on Debian's PyPy, each in a Debian chroot
(.ci/debian.py makes them when missing).

For each interpreter below: a venv inside the chroot with the test extra
(kept between runs in /opt/interp-venvs/ and made again only when the test
extra or the interpreter changed, as recorded in its marker file), the module
installed into it afresh, and the whole test suite run against that installed
copy. The CPython releases get the wheel. The debug interpreter gets the
module built from the sources against its own debug headers instead (the
release wheel's reference counting does not keep the debug interpreter's
reference total), checked to be such a build before the suite runs. PyPy gets
the copy of the checkout installed with `pip install`, which there installs
the pure-Python module (tessamir.py) and compiles nothing: CC and CXX name no
compiler for that build, so that enabling one would fail it; there the host's
native module and PyPy's pure one load each other's pickles of every member.
Then the wheel is
built on Debian's 3.15 and imported by every interpreter of the host: its file
name must be the stable ABI's own, whichever interpreter built it.

The wheel and a copy of the checkout go into /opt/interp-run/ inside the
chroot for the time of the run. TESSAMIR_DESELECT (test node ids, separated
by spaces) leaves tests out everywhere.

    python .ci/chroot_interpreters.py WHEEL     (.ci/interpreters.py calls it)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import tomllib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import debian  # noqa: E402

ROOT = Path(__file__).resolve().parents[1]
RUN = Path("/opt/interp-run")
VENVS = Path("/opt/interp-venvs")

# (label, chroot, interpreter, expected implementation and Python version, how the module gets there:
#  "wheel" the abi3 wheel, "debug" built from the sources against the interpreter's (debug) headers,
#  "source" `pip install` of the checkout's copy)
INTERPRETERS = [
    ("3.13 Debian 13", "trixie-amd64", "python3", "CPython 3.13", "wheel"),
    ("3.14 Debian sid", "sid-amd64", "python3.14", "CPython 3.14", "wheel"),
    ("3.15 Debian sid", "sid-amd64", "python3.15", "CPython 3.15", "wheel"),
    ("3.14 debug", "sid-amd64", "python3.14d", "CPython 3.14", "debug"),
    ("PyPy Debian sid", "sid-amd64", "pypy3", "PyPy 3.11", "source"),
]
# The interpreter that builds the wheel whose import the host checks.
BUILDER = ("sid-amd64", "python3.15")

PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"

# On the debug interpreter: Py_DEBUG seen by the module's build. Its
# reference counting then keeps the interpreter's reference total, which a
# build against the release headers moves with every call here.
DEBUG_BUILD = """\
import gc, sys, tessamir
assert tessamir.__file__.startswith(sys.prefix), tessamir.__file__
assert hasattr(sys, "gettotalrefcount"), "not a debug interpreter"
classes = [getattr(tessamir, name) for name in tessamir.__all__]

def growth(times):
    gc.collect()
    before = sys.gettotalrefcount()
    for cls in classes:
        for _ in range(times):
            cls.members()
    gc.collect()
    return sys.gettotalrefcount() - before

growth(1000)
moved = growth(2000) - growth(1000)
assert moved == 0, f"not built with Py_DEBUG: 1000 calls of members() moved the reference total by {moved}"
print("debug build:", tessamir.__file__)
"""


def requirements():
    """What each venv holds: the test extra, and what building the module
    needs (the debug build and the wheel built in a chroot use it)."""
    project = tomllib.loads((ROOT / "pyproject.toml").read_text())
    return project["build-system"]["requires"] + project["project"]["optional-dependencies"]["test"]


def deselected():
    return [option for node in os.environ.get("TESSAMIR_DESELECT", "").split() for option in ("--deselect", node)]


def inside(root, command, env):
    """Runs a command in the mounted chroot, in a mount namespace of its own
    with a /dev/shm of its own: whoever else uses the same chroot meanwhile
    mounts and unmounts theirs over the shared one, and multiprocessing's
    semaphores, made there by one process and opened by others, would vanish."""
    print("+ [chroot]", " ".join(map(str, command)), flush=True)
    script = 'mount -t tmpfs tmpfs "$1/dev/shm" && exec chroot "$@"'
    return subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh", root,
                           *command], env={"PATH": PATH, "LANG": "C.UTF-8", "HOME": "/root", "TMPDIR": "/tmp",
                                           **env}).returncode


# The implementation, the Python version, and what the interpreter calls
# itself: CPython's version, or PyPy's own with the Python version it implements.
VERSION = """\
import platform, sys
implementation = platform.python_implementation()
version = sys.version.split()[0]
print(implementation, version)
if hasattr(sys, "pypy_version_info"):
    own = "%d.%d.%d" % sys.pypy_version_info[:3]
    print("%s %s (Python %s)" % (implementation, own, version))
else:
    print(version)
"""


def version_of(root, python):
    """(implementation and Python version, the interpreter's own version), or None."""
    result = subprocess.run(["chroot", root, python, "-c", VERSION], capture_output=True, text=True,
                            env={"PATH": PATH})
    lines = result.stdout.splitlines()
    return (lines[0], lines[1]) if result.returncode == 0 and len(lines) == 2 else None


class Venv:
    """An interpreter's venv inside a chroot, made when its marker differs."""

    def __init__(self, root, python, version):
        self.root, self.python = root, python
        self.path = VENVS / python
        self.marker = root / self.path.relative_to("/") / ".tessamir-venv"
        self.record = {"interpreter": python, "version": version, "requires": requirements()}
        self.env = {"PATH": f"{self.path}/bin:{PATH}", "PIP_DISABLE_PIP_VERSION_CHECK": "1"}

    def run(self, command):
        return inside(self.root, command, self.env)

    def ready(self):
        """Returns (status, made)."""
        try:
            if json.loads(self.marker.read_text()) == self.record:
                return 0, False
        except (OSError, ValueError):
            pass
        host = self.root / self.path.relative_to("/")
        if host.exists():
            shutil.rmtree(host)
        status = inside(self.root, [self.python, "-m", "venv", self.path], {})
        if status == 0:
            status = self.run(["python", "-m", "pip", "install", "--quiet", *self.record["requires"]])
        if status == 0:
            self.marker.write_text(json.dumps(self.record))
        return status, True


# Where pip installs the checkout's copy (PyPy): the pure-Python module.
PURE_INSTALLED = """\
import sys, tessamir
assert tessamir.__file__.startswith(sys.prefix), tessamir.__file__
assert tessamir.__file__.endswith("tessamir.py"), tessamir.__file__
assert str(tessamir.Side("Buy")) == "Buy"
print("pure-Python module:", tessamir.__file__)
"""


# Pickles across implementations: run with "dump FILE", the pickles of every
# member of every class with every protocol; with "load FILE", those made by
# the other implementation loaded here, each the same member (the class
# attribute itself where there is one).
PICKLES = """\
import pickle, sys, tessamir
mode, path = sys.argv[1:]
classes = [getattr(tessamir, name) for name in tessamir.__all__]
members = [m for cls in classes for m in cls.members()]
protocols = range(5 + 1)
if mode == "dump":
    with open(path, "wb") as out:
        pickle.dump([pickle.dumps(m, p) for m in members for p in protocols], out)
else:
    with open(path, "rb") as data:
        loaded = [pickle.loads(item) for item in pickle.load(data)]
    expected = [m for m in members for p in protocols]
    assert len(loaded) == len(expected), (len(loaded), len(expected))
    wrong = [(a, b) for a, b in zip(loaded, expected) if type(a) is not type(b) or a != b]
    assert not wrong, wrong[:3]
    shared = {id(v) for cls in classes for v in vars(cls).values() if type(v) is cls}
    assert sum(id(m) in shared for m in loaded) == len(shared) * len(protocols)
    print(len(loaded), "pickles made by the other implementation load as", tessamir.__file__)
"""


def pickles_across(root, venv):
    """The host's module (the native one) and the venv's (the pure one) load
    each other's pickles of every member."""
    inner = RUN / "pickles"
    outer = root / inner.relative_to("/")
    outer.mkdir(exist_ok=True)
    (outer / "check.py").write_text(PICKLES)
    host = [sys.executable, "-I", outer / "check.py"]
    status = subprocess.run([*host, "dump", outer / "native"], cwd=outer).returncode
    if status == 0:
        status = venv.run(["python", "-I", inner / "check.py", "load", inner / "native"])
    if status == 0:
        status = venv.run(["python", "-I", inner / "check.py", "dump", inner / "pure"])
    if status == 0:
        status = subprocess.run([*host, "load", outer / "pure"], cwd=outer).returncode
    return status


def test_one(root, label, python, expected, build, wheel):
    """Installs the module into the interpreter's venv and runs the suite.
    Returns (status, the interpreter's version)."""
    found = version_of(root, python)
    if found is None:
        print(f"required {python} not found in the {root.name} chroot ({root}): failing", file=sys.stderr)
        return 1, "missing"
    release, version = found
    if not release.startswith(expected + "."):
        print(f"{python} in {root.name} is {release}, not {expected}: failing", file=sys.stderr)
        return 1, version
    venv = Venv(root, python, version)
    start = time.monotonic()
    status, made = venv.ready()
    described = version if version[0].isalpha() else f"CPython {version}"
    print(f"== {label}: {described}, venv {f'made in {time.monotonic() - start:.0f} s' if made else 'reused'}",
          flush=True)
    if status == 0 and build == "debug":
        # Built from the sources against the interpreter's own (debug) headers.
        status = venv.run(["python", "-m", "pip", "install", "--quiet", "--no-deps", "--no-build-isolation",
                           "--force-reinstall", RUN / "src"])
        if status == 0:
            status = venv.run(["python", "-c", DEBUG_BUILD])
    elif status == 0 and build == "source":
        # As a user installs it (build isolation and all), with no compiler to be had.
        status = inside(root, ["python", "-m", "pip", "install", "--quiet", "--no-deps", "--force-reinstall",
                               RUN / "src"], {**venv.env, "CC": "/nonexistent/cc", "CXX": "/nonexistent/c++"})
        if status == 0:
            status = venv.run(["python", "-c", PURE_INSTALLED])
        if status == 0:
            status = pickles_across(root, venv)
    elif status == 0:
        status = venv.run(["python", "-m", "pip", "install", "--quiet", "--no-deps", "--force-reinstall",
                           RUN / wheel.name])
    if status == 0:
        status = venv.run(["sh", "-c", f"cd {RUN}/src && python -c \"import sys, tessamir; "
                           f"assert tessamir.__file__.startswith(sys.prefix), tessamir.__file__; "
                           f"print('testing', tessamir.__file__)\""])
    if status == 0:
        status = venv.run(debian.bounded(["sh", "-c", f'cd {RUN}/src && exec python -m pytest -p no:cacheprovider "$@"',
                                          "pytest", *deselected()]))
    return status, version


def built_elsewhere(roots, hosts):
    """The wheel built on BUILDER, imported by each host interpreter."""
    name, python = BUILDER
    root = roots[name]
    found = version_of(root, python)
    if found is None:
        print(f"required {python} not found in the {name} chroot ({root}): failing", file=sys.stderr)
        return 1
    version = found[1]
    venv = Venv(root, python, version)
    status, _ = venv.ready()
    if status == 0:
        status = venv.run(["python", "-m", "pip", "wheel", "--quiet", "--no-deps", "--no-build-isolation",
                           "-w", RUN / "built", RUN / "src"])
    if status != 0:
        return status
    [wheel] = (root / RUN.relative_to("/") / "built").glob("*.whl")
    print(f"wheel built by CPython {version}: {wheel.name}", flush=True)
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONHOME", "VIRTUAL_ENV")}
    with tempfile.TemporaryDirectory(prefix="tessamir-import-") as work:
        for index, entry in enumerate(hosts):
            target = Path(work) / f"venv{index}"
            status = subprocess.run([entry["executable"], "-m", "venv", "--without-pip", target]).returncode
            if status == 0:
                status = subprocess.run([sys.executable, "-m", "pip", "--python", target / "bin" / "python",
                                         "install", "--quiet", "--no-deps", wheel], env=env).returncode
            if status == 0:
                status = subprocess.run(
                    [target / "bin" / "python", "-I", "-c",
                     "import sys, tessamir; from pathlib import Path;"
                     "assert tessamir.__file__.startswith(sys.prefix), (tessamir.__file__, sys.prefix);"
                     "assert Path(tessamir.__file__).name == 'tessamir.abi3.so', tessamir.__file__;"
                     "assert all(getattr(tessamir, name).members() for name in tessamir.__all__);"
                     "print(sys.version.split()[0], 'imports', Path(tessamir.__file__).name)"],
                    cwd=work, env=env).returncode
            if status != 0:
                print(f"the wheel built by CPython {version} does not import on {entry['version']}: failing",
                      file=sys.stderr)
                return status
    return 0


def main(wheel, hosts):
    """Returns [(label, version, seconds, status)], the check of the wheel
    built elsewhere last."""
    wheel = Path(wheel)
    names = sorted({name for _, name, *_ in INTERPRETERS} | {BUILDER[0]})
    start = time.monotonic()
    roots = debian.make_all(names)
    results = [("chroots", " ".join(names), time.monotonic() - start, 0)]
    for name in names:
        root = roots[name]
        run = root / RUN.relative_to("/")
        if run.exists():
            shutil.rmtree(run)
        try:
            (run / "src").mkdir(parents=True)
            shutil.copy(wheel, run / wheel.name)
            debian.copy_checkout(run / "src")
            with debian.mounted(root):
                for label, chroot, python, expected, build in INTERPRETERS:
                    if chroot != name:
                        continue
                    start = time.monotonic()
                    status, version = test_one(root, label, python, expected, build, wheel)
                    results.append((label, version, time.monotonic() - start, status))
                    print(f"== {label}: {'passed' if status == 0 else f'FAILED ({status})'} "
                          f"in {results[-1][2]:.0f} s", flush=True)
                if name == BUILDER[0]:
                    start = time.monotonic()
                    status = built_elsewhere(roots, hosts)
                    results.append((f"built by {BUILDER[1]}, imported on the host", "", time.monotonic() - start,
                                    status))
        finally:
            shutil.rmtree(run, ignore_errors=True)
    return results


if __name__ == "__main__":
    sys.path.insert(0, str(ROOT / ".ci"))
    import interpreters
    results = main(sys.argv[1], interpreters.interpreters()[0])
    for label, version, seconds, status in results:
        print(f"  {label:28} {version:10} {'passed' if status == 0 else 'FAILED':7} {seconds:6.0f} s")
    sys.exit(0 if all(status == 0 for *_, status in results) else 1)
