import importlib
import importlib.machinery
import importlib.util
import shutil
import subprocess
import sys

import pytest

import tessamir
from surface import ROOT, classes

# The module as installed: the native one where the interpreter loads it
# (CPython), the pure-Python one elsewhere (PyPy).
NATIVE = tessamir if isinstance(getattr(tessamir, "__loader__", None), importlib.machinery.ExtensionFileLoader) else None
PURE_FILE = ROOT / "pure" / "tessamir.py"


def load_pure():
    """The pure-Python module of the checkout, loaded as `tessamir` but not
    entered in sys.modules (the installed module keeps that name)."""
    found = importlib.util.spec_from_file_location("tessamir", PURE_FILE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


PURE = load_pure() if NATIVE is not None else tessamir

# Every behavioural test runs over each implementation there is: on CPython
# the native module and the pure one side by side, elsewhere the pure one.
IMPLEMENTATIONS = {"native": NATIVE, "pure": PURE} if NATIVE is not None else {"pure": PURE}


def implementation_of(value):
    """The implementation a module, class or member belongs to, if any."""
    for name, module in IMPLEMENTATIONS.items():
        if value is module or any(value is cls or type(value) is cls for cls in classes(module)):
            return name
    return None


# The classes of every implementation, native first.
CLASSES = [cls for module in IMPLEMENTATIONS.values() for cls in classes(module)]
# The native module's classes only, for the checks that exist for C code.
NATIVE_CLASSES = classes(NATIVE) if NATIVE is not None else []


def class_id(cls):
    impl = implementation_of(cls)
    return cls.__name__ if impl == "native" or len(IMPLEMENTATIONS) == 1 else f"{impl}-{cls.__name__}"


# Parametrizes a test over every class of every implementation.
every_class = pytest.mark.parametrize("cls", CLASSES, ids=class_id)
# Parametrizes a test over every class of the native module (skipped where
# there is none).
every_native_class = pytest.mark.parametrize("cls", NATIVE_CLASSES, ids=class_id)
native_only = pytest.mark.skipif(NATIVE is None, reason="the interpreter has no native module")


@pytest.fixture(params=list(IMPLEMENTATIONS), name="tessamir")
def implementation(request):
    """Each implementation of the module in turn (as `tessamir`)."""
    return IMPLEMENTATIONS[request.param]


@pytest.fixture(autouse=True)
def imported_as_tessamir(request, monkeypatch):
    """While a test runs over the pure module, `import tessamir` (and so
    unpickling, which imports it by name) gives that module."""
    params = getattr(getattr(request.node, "callspec", None), "params", {})
    if any(implementation_of(value) == "pure" for value in params.values()) or params.get("tessamir") == "pure":
        monkeypatch.setitem(sys.modules, "tessamir", PURE)


def tool(name):
    """A module of the repository's tools/ folder (on the path since surface), imported by name."""
    return importlib.import_module(name)


def exported_symbols(path):
    """The names an extension module exports (without the C prefix of Mach-O)."""
    if sys.platform == "win32":
        return tool("pe_exports").exports(path)
    nm = shutil.which("nm")
    assert nm, "nm is needed to read the module's symbol table"
    darwin = sys.platform == "darwin"
    options = ["-g", "-U"] if darwin else ["-D", "--defined-only"]
    out = subprocess.run([nm, *options, path], check=True, capture_output=True, text=True).stdout
    names = [line.split()[-1] for line in out.splitlines()]
    return [name.removeprefix("_") for name in names] if darwin else names
