"""The module on a free-threaded CPython: the interpreter built from Debian's
source packages, then the whole test suite on the free-threaded build, and
the thread tests under ThreadSanitizer.

The interpreter is built once, in the sid-amd64 chroot (.ci/debian.py), into
/opt/ft-cpython/<version>t there (the chroot lives in the cache folder outside
the clone), and reused by later runs; so is a second build of the same source
with ThreadSanitizer, in /opt/ft-cpython/<version>t-tsan:
- a deb-src line, the same as the chroot's deb line, is added to its apt
  sources (once);
- of the python3.15, python3.14 and python3.13 source packages the mirror
  lists, the newest whose files it serves is fetched (`apt-get source
  --download-only`, which checks them against the index's checksums);
- the upstream tarball in it is configured with `--disable-gil` (no
  optimisation passes), built and installed; the test extension `_testcapi`,
  which the allocation failure sweeps use, must be there. The
  ThreadSanitizer build adds `--with-thread-sanitizer` and leaves out the
  interpreter's own tests; the interpreter's suppression file for its known
  races is kept beside it.

The suite then runs in a venv of that interpreter, kept in the chroot and
keyed by the interpreter and the test extra: a copy of the project is
installed there with `pip install "<copy>[test]"` and tested with the whole
suite. Then the module is built with ThreadSanitizer against the other
interpreter (a venv of its own, with pytest and the build tools), and the
thread tests run there with the interpreter's suppressions: a report with a
frame of the module fails. Prints how long each step took.

    python .ci/free_threaded.py              builds the interpreters if missing, then tests
    python .ci/free_threaded.py build        only builds the interpreters if missing
    python .ci/free_threaded.py test ARG...  the suite with these pytest arguments only
    python .ci/free_threaded.py tsan         the ThreadSanitizer check only
    python .ci/free_threaded.py bench ARG... bench/threads.py on the free-threaded build (not run by CI)
"""

import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time
import tomllib
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import debian  # noqa: E402

ROOT = Path(__file__).resolve().parents[1]
CHROOT = "sid-amd64"
PACKAGES = ("python3.15", "python3.14", "python3.13")  # newest first
PREFIXES = "/opt/ft-cpython"      # in the chroot: one folder per version built
WORK = "/tmp/ft-cpython-build"    # in the chroot: sources and build, removed after
CONFIGURE = ["--disable-gil", "--with-ensurepip=no"]
# The builds: the suffix of their prefix, their configure options and what
# must import in them. The plain one has the test extension `_testcapi`, which
# the allocation failure sweeps use. The ThreadSanitizer one leaves out the
# interpreter's test modules, whose byte-compilation by the instrumented
# interpreter would be most of its installation.
BUILDS = {"plain": ("t", CONFIGURE, "import _testcapi"),
          "tsan": ("t-tsan", [*CONFIGURE, "--with-thread-sanitizer", "--disable-test-modules"], "pass")}
ENV = {"DEBIAN_FRONTEND": "noninteractive"}
# What the ThreadSanitizer check installs in its venv, and the tests it runs.
TSAN_REQUIRES = ["pytest>=7", "cmake>=3.26", "ninja>=1.11"]
TSAN_TESTS = ["tests/test_threads.py"]


def log(*words):
    print(f"[free-threaded {time.strftime('%H:%M:%S')}]", *words, flush=True)


def inside(root, command, env=None, **kwargs):
    status = debian.inside(root, command, env={**ENV, **(env or {})}, **kwargs)
    if status != 0:
        sys.exit(f"{' '.join(map(str, command))}: exit status {status}")


def output(root, command):
    return subprocess.run(["chroot", str(root), *command], check=True, capture_output=True, text=True,
                          env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8"}).stdout


def built(root, configure):
    """The interpreter already built with these options, as its path in the
    chroot, or None."""
    for marker in sorted((root / PREFIXES.lstrip("/")).glob("*/.tessamir-built"), reverse=True):
        try:
            if json.loads(marker.read_text())["configure"] == configure:
                return "/" + str(marker.parent.relative_to(root)) + "/bin/python3"
        except (OSError, ValueError, KeyError):
            continue
    return None


def add_source_line(root):
    """A deb-src line for each deb line of the chroot's apt sources, unless
    the sources have it already."""
    files = [root / "etc/apt/sources.list", *sorted((root / "etc/apt/sources.list.d").glob("*.list"))]
    lines = {line.strip() for f in files if f.is_file() for line in f.read_text().splitlines()}
    wanted = sorted("deb-src" + line[3:] for line in lines if line.startswith("deb "))
    if not wanted:
        sys.exit(f"no deb line in {root}/etc/apt/sources.list")
    missing = [line for line in wanted if line not in lines]
    if missing:
        (root / "etc/apt/sources.list.d/tessamir-src.list").write_text("\n".join(missing) + "\n")
        log("deb-src line added")


def version_key(version):
    """Orders Debian versions of CPython: upstream release numbers, a ~
    pre-release before its release, then the Debian revision."""
    upstream, _, revision = version.partition("-")
    release, tilde, _ = upstream.partition("~")
    return tuple(int(n) for n in re.findall(r"\d+", release)), not tilde, upstream, revision


def source_candidates(root):
    """(package, version) of the source packages listed, newest first."""
    text = output(root, ["apt-cache", "showsrc", *PACKAGES])
    found = set()
    for stanza in text.split("\n\n"):
        fields = dict(re.findall(r"^(Package|Version): (\S+)$", stanza, re.M))
        if fields.get("Package") in PACKAGES and "Version" in fields:
            found.add((fields["Package"], fields["Version"]))
    return sorted(found, key=lambda pv: version_key(pv[1]), reverse=True)


def download(root):
    """The newest source package the mirror serves, unpacked under WORK:
    (package, version, folder of the source in the chroot)."""
    start = time.monotonic()
    add_source_line(root)
    inside(root, ["apt-get", "update", "-q"], stdout=subprocess.DEVNULL)
    candidates = source_candidates(root)
    log("source packages listed:", ", ".join(f"{p} {v}" for p, v in candidates) or "none")
    work = root / WORK.lstrip("/")
    for package, version in candidates:
        shutil.rmtree(work, ignore_errors=True)
        (work / "src").mkdir(parents=True)
        status = debian.inside(root, ["sh", "-c", f"cd {WORK}/src && apt-get source --download-only -q "
                                      f"{package}={version}"], env=ENV)
        tarballs = sorted((work / "src").glob("*.orig.tar.*"))
        if status == 0 and len(tarballs) == 1:
            inside(root, ["tar", "-xf", f"{WORK}/src/{tarballs[0].name}", "-C", WORK])
            [source] = [p for p in work.iterdir() if p.is_dir() and p.name != "src"]
            log(f"{package} {version}: downloaded in {time.monotonic() - start:.0f} s")
            return package, version, f"{WORK}/{source.name}"
        log(f"{package} {version}: not served by the mirror")
    sys.exit("the mirror serves none of the source packages listed")


def build(root, source, name):
    """The interpreter of BUILDS[name] built from the unpacked source and
    installed; returns its path in the chroot."""
    package, version, folder = source
    suffix, configure, check = BUILDS[name]
    upstream = version.partition("-")[0].replace("~", "")
    prefix = f"{PREFIXES}/{upstream}{suffix}"
    start = time.monotonic()
    log(f"building {package} {version} into {prefix}")
    work = root / WORK.lstrip("/")
    steps = [("configure", f"./configure --prefix={prefix} {' '.join(configure)}"),
             ("make", "make -j2"), ("install", "make install"),
             # The interpreter's own list of its known races, kept beside it.
             ("suppressions", f"cp Tools/tsan/suppressions_free_threading.txt {prefix}/"),
             ("clean", "make distclean")]
    for step_name, command in steps:
        step = time.monotonic()
        with open(work / f"{step_name}.log", "w") as out:
            status = debian.inside(root, ["sh", "-c", f"cd {folder} && {command}"], env=ENV,
                                   stdout=out, stderr=subprocess.STDOUT)
        if status != 0:
            print((work / f"{step_name}.log").read_text()[-20000:])
            sys.exit(f"{step_name} of {package} {version} ({name}): exit status {status}")
        log(f"{name} {step_name}: {time.monotonic() - step:.0f} s")
    python = f"{prefix}/bin/python3"
    inside(root, [python, "-c", "import sys, sysconfig; "
                  "assert sysconfig.get_config_var('Py_GIL_DISABLED'); assert not sys._is_gil_enabled(); "
                  f"{check}; print(sys.version)"])
    (root / prefix.lstrip("/") / ".tessamir-built").write_text(
        json.dumps({"package": package, "version": version, "configure": configure}))
    log(f"{name} built in {time.monotonic() - start:.0f} s")
    return python


def interpreters(root, names=tuple(BUILDS)):
    """The interpreters of BUILDS named, built from one download where missing."""
    found = {name: built(root, BUILDS[name][1]) for name in names}
    for name, python in found.items():
        if python is not None:
            log(f"{name}: reused {python}")
    missing = [name for name, python in found.items() if python is None]
    if missing:
        start = time.monotonic()
        source = download(root)
        try:
            found.update({name: build(root, source, name) for name in missing})
        finally:
            shutil.rmtree(root / WORK.lstrip("/"), ignore_errors=True)
        log(f"built in {time.monotonic() - start:.0f} s")
    return found


def kept_venv(root, python, stem, requirements):
    """A venv of `python` in the chroot with `requirements` installed, kept
    there as /opt/<stem>-<key> (the key naming the interpreter and the
    requirements) and made only where missing; returns its path."""
    start = time.monotonic()
    version = output(root, [python, "-c", "import sys; print(sys.version)"])
    key = hashlib.sha256(json.dumps([version, requirements]).encode()).hexdigest()[:12]
    venv = f"/opt/{stem}-{key}"
    ready = root / venv.lstrip("/") / ".tessamir-ready"
    if ready.exists():
        log(f"venv {venv} reused")
        return venv
    shutil.rmtree(root / venv.lstrip("/"), ignore_errors=True)
    inside(root, [python, "-m", "venv", venv])
    inside(root, [f"{venv}/bin/python", "-m", "pip", "install", "-q", *requirements])
    ready.write_text(json.dumps(requirements))
    log(f"venv {venv} made in {time.monotonic() - start:.0f} s")
    return venv


def activated(venv):
    """The PATH of a shell with the venv activated (its cmake and ninja first)."""
    return {"PATH": f"{venv}/bin:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"}


def test(root, python, arguments=(), program=("-m", "pytest", "-p", "no:cacheprovider")):
    """The whole suite on the free-threaded build, from a copy of the project
    (or another program of the venv's interpreter, run in the copy)."""
    start = time.monotonic()
    project = tomllib.loads((ROOT / "pyproject.toml").read_text())
    extra = project["project"]["optional-dependencies"]["test"]
    build_requires = project["build-system"]["requires"]
    # The build's own requirements too, so that installing the copy needs no
    # isolated build environment of its own each time.
    venv = kept_venv(root, python, "ft-venv", [*build_requires, *extra])
    venv_python = f"{venv}/bin/python"
    copy = root / "tmp" / f"ft-tessamir-{os.getpid()}"
    debian.copy_checkout(copy)
    inside_copy = "/" + str(copy.relative_to(root))
    try:
        step = time.monotonic()
        # The previous run's copy out first, so that this one is surely built and installed.
        inside(root, [venv_python, "-m", "pip", "uninstall", "-q", "-y", "tessamir"])
        inside(root, [venv_python, "-m", "pip", "install", "-q", "--no-build-isolation", f"{inside_copy}[test]"])
        log(f"installed in {time.monotonic() - step:.0f} s")
        inside(root, ["sh", "-c", f"cd {inside_copy} && {venv_python} -X warn_default_encoding -c "
                      "'import sys, tessamir; assert tessamir.__file__.startswith(sys.prefix), tessamir.__file__; "
                      "assert not sys._is_gil_enabled(), \"the GIL is enabled\"; print(\"testing\", tessamir.__file__)'"])
        step = time.monotonic()
        inside(root, debian.bounded(["sh", "-c", f"cd {inside_copy} && {venv_python} "
                                     + " ".join(shlex.quote(a) for a in [*program, *arguments])]),
               env=activated(venv))
        log(f"suite: {time.monotonic() - step:.0f} s")
    finally:
        shutil.rmtree(copy, ignore_errors=True)
    log(f"tested in {time.monotonic() - start:.0f} s")


# The abi3 build on the free-threaded interpreter, in a child process.
ABI3_PROBE = """
import importlib.machinery, sys
sys.path.insert(0, sys.argv[1])
try:
    import tessamir
except ImportError as exc:
    print(type(exc).__name__, exc)
else:
    print("imported", tessamir.__file__)
print(".abi3.so" in importlib.machinery.EXTENSION_SUFFIXES)
"""
REFUSAL = "ImportError this tessamir module is built for CPython with the global interpreter lock"


def abi3_refused(root, python):
    """The abi3 module, built for the interpreter running this script,
    refuses the free-threaded interpreter with ImportError instead of
    crashing it (where that interpreter loads abi3 files at all)."""
    start = time.monotonic()
    folder = root / "tmp" / f"ft-abi3-{os.getpid()}"
    shutil.rmtree(folder, ignore_errors=True)
    try:
        subprocess.run([sys.executable, "-m", "pip", "wheel", "-q", "--no-deps", "-w", folder, ROOT], check=True)
        [wheel] = folder.glob("*-abi3-*.whl")
        with zipfile.ZipFile(wheel) as archive:
            [name] = [n for n in archive.namelist() if n.startswith("tessamir.abi3.")]
            archive.extract(name, folder)
        result = subprocess.run(["chroot", str(root), python, "-c", ABI3_PROBE, "/" + str(folder.relative_to(root))],
                                capture_output=True, text=True, env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8"})
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    lines = result.stdout.splitlines()
    print(result.stdout + result.stderr, end="")
    if result.returncode != 0 or len(lines) != 2:
        sys.exit(f"the abi3 module on the free-threaded interpreter: exit status {result.returncode}")
    loads_abi3 = lines[1] == "True"
    if not (lines[0].startswith(REFUSAL) if loads_abi3 else lines[0].startswith("ModuleNotFoundError")):
        sys.exit(f"the abi3 module on the free-threaded interpreter: {lines[0]}")
    log(f"abi3 module refused ({'by the module' if loads_abi3 else 'not looked for'}) "
        f"in {time.monotonic() - start:.0f} s")


def tsan(root, python):
    """The module built with ThreadSanitizer against the interpreter built with
    it, and the thread tests of the native module run there under the
    interpreter's own suppressions. A report with a frame of the module fails
    the run; the interpreter's own (none is expected) are shown and counted."""
    start = time.monotonic()
    prefix = python.rsplit("/bin/", 1)[0]
    venv = kept_venv(root, python, "ft-tsan-venv", TSAN_REQUIRES)
    venv_python = f"{venv}/bin/python"
    copy = root / "tmp" / f"ft-tsan-tessamir-{os.getpid()}"
    reports = root / "tmp" / f"ft-tsan-reports-{os.getpid()}"
    debian.copy_checkout(copy)
    shutil.rmtree(reports, ignore_errors=True)
    reports.mkdir()
    inside_copy = "/" + str(copy.relative_to(root))
    path = activated(venv)
    try:
        step = time.monotonic()
        inside(root, ["cmake", "-S", inside_copy, "-B", f"{inside_copy}/build", "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTESSAMIR_SANITIZE_THREADS=ON",
                      f"-DPython_EXECUTABLE={venv_python}"], env=path, stdout=subprocess.DEVNULL)
        inside(root, ["cmake", "--build", f"{inside_copy}/build"], env=path, stdout=subprocess.DEVNULL)
        [module] = (copy / "build").glob("tessamir.*.so")
        log(f"module built with ThreadSanitizer in {time.monotonic() - step:.0f} s")
        step = time.monotonic()
        env = {**path, "PYTHONPATH": f"{inside_copy}/build",
               "TSAN_OPTIONS": f"suppressions={prefix}/suppressions_free_threading.txt:"
                               f"log_path=/{reports.relative_to(root)}/tsan:second_deadlock_stack=1:exitcode=0"}
        status = debian.inside(root, debian.bounded(
            ["sh", "-c", f"cd {inside_copy} && {venv_python} -c 'import sys, tessamir; "
             f"assert tessamir.__file__.startswith(\"{inside_copy}/build/\"), tessamir.__file__; "
             "assert not sys._is_gil_enabled(), \"the GIL is enabled\"' && "
             f"{venv_python} -m pytest -p no:cacheprovider -k 'not pure' {' '.join(TSAN_TESTS)}"]),
            env={**ENV, **env})
        log(f"thread tests under ThreadSanitizer: {time.monotonic() - step:.0f} s, exit status {status}")
    finally:
        found = sorted(reports.glob("tsan*"))
        texts = [f.read_text(errors="replace") for f in found]
        shutil.rmtree(copy, ignore_errors=True)
        shutil.rmtree(reports, ignore_errors=True)
    # A report: from a WARNING line to the SUMMARY line that ends it.
    warnings = [w for text in texts for w in re.findall(r"^WARNING: ThreadSanitizer:.*?^SUMMARY:.*?$", text, re.M | re.S)]
    ours = [w for w in warnings if f"({module.name}+0x" in w]
    # The first few whole, and the summary line of each.
    for w in warnings[:3]:
        print(w, "\n")
    for w in warnings[3:]:
        print(w.rsplit("\n", 1)[-1])
    log(f"ThreadSanitizer reports: {len(warnings)}, {len(ours)} with a frame of {module.name} "
        f"({time.monotonic() - start:.0f} s in all)")
    if ours:
        sys.exit(f"ThreadSanitizer reported {len(ours)} races or other faults in the module")
    if status != 0:
        sys.exit(f"the thread tests under ThreadSanitizer: exit status {status}")
    if len(warnings) < sum(text.count("WARNING: ThreadSanitizer:") for text in texts) or \
            any("ThreadSanitizer" in text and "WARNING: ThreadSanitizer:" not in text for text in texts):
        sys.exit("ThreadSanitizer wrote what this check does not read:\n" + "\n".join(texts)[-20000:])


def main(action, arguments):
    start = time.monotonic()
    root = debian.make_all([CHROOT])[CHROOT]
    with debian.mounted(root):
        found = interpreters(root)
        if action is None:
            abi3_refused(root, found["plain"])
        if action in (None, "test"):
            test(root, found["plain"], arguments)
        if action in (None, "tsan"):
            tsan(root, found["tsan"])
        if action == "bench":
            test(root, found["plain"], arguments, program=["bench/threads.py"])
    log(f"done in {time.monotonic() - start:.0f} s")


if __name__ == "__main__":
    if sys.argv[1:] not in ([], ["build"], ["tsan"]) and sys.argv[1] not in ("test", "bench"):
        sys.exit(__doc__)
    main(sys.argv[1] if sys.argv[1:] else None, sys.argv[2:])
