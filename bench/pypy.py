"""The pure-Python tessamir (pure/tessamir.py, what PyPy users get) side by
side with the standard library's enum and with pycountry, in one process,
each operation timed after its warm-up; on CPython also beside the native
module.

On PyPy (a venv of PyPy, with pycountry):

    pypy3 -m venv /tmp/pypy-bench && /tmp/pypy-bench/bin/pip install pycountry
    /tmp/pypy-bench/bin/pypy3 bench/pypy.py

On CPython, with the native module installed (adds the pure module against
the native one):

    pip install . pycountry && python bench/pypy.py

The pure module is loaded from this checkout's pure/tessamir.py (under the
name `tessamir_pure`), whatever is installed. Every row is "ours / peer" in
nanoseconds per call: below 1 we are faster. The peers:

- `enum.Enum` built over the same display texts (member values), one enum
  per tessamir class: `E(text)` against the constructor, `e.value` against
  `str(member)` (and, like for like, `str()` of an `enum.StrEnum` member
  over the same texts), `list(E)` against `members()`, and for a parent link
  a method of the enum, `e.industry()` / `e.country()`, that returns the
  parent enum's member from a dict keyed by the member's value (`_value_`),
  built once from the same tables, and `e.industry_stored()` /
  `e.country_stored()`, that returns it from an attribute set on each
  member beforehand (the least an enum can do: one attribute read);
- pycountry's `countries.get(alpha_2=...)` and `currencies.get(alpha_3=...)`
  against `Country(text)` and `Currency(text)`, over the codes both know.

How it is timed: every statement runs in a loop function of its own
(compiled apart into a module of its own, so that each gets its own JIT
traces and reads its names as a module's globals), over all the inputs
of its class in turn (every member's text, every member), each result stored
into a list so that no call can be optimised away. Each side is first warmed
up (`--warmup` seconds, alternating in short runs), then sampled `--samples`
times, alternating between the two sides, each sample about `--sample-ms`
milliseconds; the table gives the best and the median sample of each side
and the ratios of both. The loop's own cost (`out[i] = x`) is in every
figure, and printed first. The cyclic garbage collector is off while CPython is
timed (as in bench/bench.py); PyPy's collector stays on: collecting what the
calls allocate is part of their cost there.
"""

from __future__ import annotations

import argparse
import enum
import gc
import importlib.util
import os
import platform
import statistics
import sys
import time
import types
from pathlib import Path

PURE = Path(__file__).resolve().parents[1] / "pure" / "tessamir.py"

CLASSES = ("Currency", "Country", "SubIndustry", "Side")
LINKS = (("SubIndustry", "industry", "Industry"), ("Exchange", "country", "Country"))

# Inputs are repeated up to at least this many a round (but for members(),
# whose calls are long and whose results, kept, would burden the collector).
MINIMUM_INPUTS = 64

LOOP = """
def loop(rounds, inputs, out):
    start = perf_counter()
    for _ in range(rounds):
        i = 0
        for x in inputs:
            out[i] = {statement}
            i += 1
    return perf_counter() - start
"""


def load_pure(path):
    found = importlib.util.spec_from_file_location("tessamir_pure", path)
    module = importlib.util.module_from_spec(found)
    sys.modules[found.name] = module
    found.loader.exec_module(module)
    return module


def display(member):
    """The text the constructor takes for a member: its repr is Class<text>."""
    return repr(member).partition("<")[2][:-1]


class Loop:
    """One side of a row: a statement over `x` in a loop of its own, with its
    inputs and the names it uses."""

    def __init__(self, statement, inputs, names, repeat=True):
        # A module's namespace, as the caller's code would have: PyPy's JIT
        # reads a module's globals as constants, and a plain dict's by lookup.
        space = vars(types.ModuleType("loop"))
        space.update(names, perf_counter=time.perf_counter)
        exec(LOOP.format(statement=statement), space)
        inputs = list(inputs)
        if repeat:  # so that the outer loop costs little a call
            inputs *= -(-MINIMUM_INPUTS // len(inputs))
        self.statement, self.inputs, self.loop = statement, inputs, space["loop"]
        self.out = [None] * len(self.inputs)
        self.samples = []

    def run(self, rounds):
        return self.loop(rounds, self.inputs, self.out)

    def ns(self, seconds, rounds):
        return seconds / (rounds * len(self.inputs)) * 1e9


def rounds_for(side, seconds):
    """How many rounds of the inputs take about `seconds` now."""
    rounds = 1
    while side.run(rounds) < seconds / 4:
        rounds *= 2
    return max(1, round(rounds * seconds / side.run(rounds)))


def timed(ours, peer, options):
    """Warms both sides up, then samples them alternately: [(best, median)] in ns per call."""
    sides = (ours, peer)
    deadline = time.perf_counter() + options.warmup
    while time.perf_counter() < deadline:
        for side in sides:
            side.run(rounds_for(side, 0.02))
    rounds = [rounds_for(side, options.sample_ms / 1e3) for side in sides]
    collecting = gc.isenabled()
    if platform.python_implementation() == "CPython":
        gc.disable()
    try:
        for _ in range(options.samples):
            for side, n in zip(sides, rounds):
                side.samples.append(side.ns(side.run(n), n))
    finally:
        if collecting:
            gc.enable()
    return [(min(side.samples), statistics.median(side.samples)) for side in sides]


class Table:
    def __init__(self, title, ours, peer):
        self.title, self.ours, self.peer = title, ours, peer
        self.rows = []

    def time(self, what, ours, peer, options):
        if options.only and options.only not in what:
            return
        (best, median), (peer_best, peer_median) = timed(ours, peer, options)
        self.rows.append((what, best, peer_best, best / peer_best, median, peer_median, median / peer_median))
        print(f"   {what}: {best:.1f} / {peer_best:.1f} ns", file=sys.stderr, flush=True)

    def print(self):
        print(f"\n{self.title} (ratio = {self.ours} / {self.peer}, ns per call; best and median of the samples)")
        heads = (f"{self.ours} best", f"{self.peer} best", "ratio", f"{self.ours} med", f"{self.peer} med", "ratio")
        width = max(len(row[0]) for row in self.rows)
        print(f"   {'operation':<{width}}" + "".join(f" {head:>14}" for head in heads))
        for what, *figures in self.rows:
            print(f"   {what:<{width}}" + "".join(f" {figure:14.{2 if k % 3 == 2 else 1}f}"
                                              for k, figure in enumerate(figures)))

    def markdown(self):
        print(f"\n| operation | {self.ours} ns | {self.peer} ns | {self.ours} / {self.peer} | median ratio |")
        print("|---|---:|---:|---:|---:|")
        for what, best, peer_best, ratio, _, _, median_ratio in self.rows:
            print(f"| {what} | {best:.1f} | {peer_best:.1f} | {ratio:.2f} | {median_ratio:.2f} |")


def enum_of(cls, base=enum.Enum):
    """An enum over a tessamir class's display texts (the values), in member order."""
    texts = [display(member) for member in cls.members()]
    names = [text if text.isidentifier() and not text.startswith("_") else f"M{k}" for k, text in enumerate(texts)]
    return base(cls.__name__, list(zip(names, texts)))


def link_enum(child, attribute, enums):
    """Gives the child's enum two methods returning the parent enum's member
    that tessamir's link gives: `attribute`, from a dict keyed by the member's
    value, and `attribute`_stored, from an attribute set on each member."""
    child_enum = enums[child.__name__]
    parent_enum = enums[type(getattr(child.members()[0], attribute)()).__name__]
    parent_of = {display(member): parent_enum(display(getattr(member, attribute)())) for member in child.members()}

    def from_table(self):
        return parent_of[self._value_]

    def stored(self):
        return self._parent

    for member in child_enum:
        member._parent = parent_of[member.value]
    from_table.__name__, stored.__name__ = attribute, f"{attribute}_stored"
    setattr(child_enum, attribute, from_table)
    setattr(child_enum, f"{attribute}_stored", stored)


def against_enum(module, options):
    table = Table("tessamir (pure) against enum.Enum", "tessamir", "enum")
    names = {name: getattr(module, name) for name in module.__all__}
    enums = {name: enum_of(cls) for name, cls in names.items()}
    for child, attribute, _ in LINKS:
        link_enum(names[child], attribute, enums)
    peers = {f"E{name}": cls for name, cls in enums.items()}
    for name in CLASSES:
        texts = [display(member) for member in names[name].members()]
        table.time(f"{name}(text) / E{name}(text), {len(texts)} texts",
                   Loop(f"{name}(x)", texts, names), Loop(f"E{name}(x)", texts, peers), options)
    for name in CLASSES:
        table.time(f"str({name} member) / E{name} member.value",
                   Loop("str(x)", names[name].members(), {}), Loop("x.value", list(enums[name]), {}), options)
    for name in CLASSES:
        table.time(f"str({name} member) / str(StrEnum member)", Loop("str(x)", names[name].members(), {}),
                   Loop("str(x)", list(enum_of(names[name], enum.StrEnum)), {}), options)
    for child, attribute, _ in LINKS:
        for method in (attribute, f"{attribute}_stored"):
            table.time(f"{child} member.{attribute}() / E{child} member.{method}()",
                       Loop(f"x.{attribute}()", names[child].members(), {}),
                       Loop(f"x.{method}()", list(enums[child]), {}), options)
    for name in CLASSES:
        table.time(f"{name}.members() / list(E{name}), {len(names[name].members())} members",
                   Loop(f"{name}.members()", [None], names, False), Loop(f"list(E{name})", [None], peers, False),
                   options)
    return table


def against_pycountry(module, options):
    try:
        import pycountry
    except ImportError:
        print("pycountry missing: pip install pycountry", file=sys.stderr)
        return None
    table = Table("tessamir (pure) against pycountry", "tessamir", "pycountry")
    space = {"Country": module.Country, "Currency": module.Currency, "pycountry": pycountry}
    for cls, finder, key in ((module.Country, pycountry.countries, "alpha_2"),
                             (module.Currency, pycountry.currencies, "alpha_3")):
        codes = [display(member) for member in cls.members() if finder.get(**{key: display(member)}) is not None]
        what = f"pycountry.{'countries' if cls is module.Country else 'currencies'}.get({key}=text)"
        table.time(f"{cls.__name__}(text) / {what}, {len(codes)} texts", Loop(f"{cls.__name__}(x)", codes, space),
                   Loop(what.replace("text", "x"), codes, space), options)
    return table


def against_native(pure, native, options):
    table = Table("the pure module against the native one", "pure", "native")
    for name in CLASSES:
        texts = [display(member) for member in pure.__dict__[name].members()]
        table.time(f"{name}(text), {len(texts)} texts", Loop(f"{name}(x)", texts, vars(pure)),
                   Loop(f"{name}(x)", texts, vars(native)), options)
    for name in CLASSES:
        table.time(f"str({name} member)", Loop("str(x)", getattr(pure, name).members(), {}),
                   Loop("str(x)", getattr(native, name).members(), {}), options)
    for child, attribute, _ in LINKS:
        table.time(f"{child} member.{attribute}()", Loop(f"x.{attribute}()", getattr(pure, child).members(), {}),
                   Loop(f"x.{attribute}()", getattr(native, child).members(), {}), options)
    for name in CLASSES:
        table.time(f"{name}.members()", Loop(f"{name}.members()", [None], vars(pure), False),
                   Loop(f"{name}.members()", [None], vars(native), False), options)
    return table


def native_module():
    """The installed native tessamir, on CPython, if there is one."""
    if platform.python_implementation() != "CPython":
        return None
    try:
        import tessamir
    except ImportError:
        return None
    return tessamir if not tessamir.__file__.endswith(".py") else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--warmup", type=float, default=1.0, metavar="S", help="seconds of warm-up per row")
    parser.add_argument("--samples", type=int, default=41, help="samples per side")
    parser.add_argument("--sample-ms", type=float, default=10.0, metavar="MS", help="length of a sample")
    parser.add_argument("--pure", type=Path, default=PURE, metavar="FILE",
                        help=f"the pure module to time (default {PURE.relative_to(PURE.parents[1])})")
    parser.add_argument("--only", metavar="TEXT", help="only the rows whose operation contains TEXT")
    parser.add_argument("--markdown", action="store_true", help="also print the tables as markdown")
    options = parser.parse_args()
    pure = load_pure(options.pure)
    native = native_module()
    print(f"machine: {platform.machine()}, {os.cpu_count()} cores, {platform.platform()}")
    print(f"python: {platform.python_implementation()} {sys.version.split()[0]}"
          + (f", PyPy {'.'.join(map(str, sys.pypy_version_info[:3]))}" if hasattr(sys, "pypy_version_info") else ""))
    try:
        from importlib.metadata import version
        print(f"pycountry: {version('pycountry')}")
    except ImportError:
        pass
    print(f"pure module: {options.pure}" + (f"; native module: {native.__file__}" if native else ""))
    print(f"date: {time.strftime('%Y-%m-%d %H:%M')}; load average {os.getloadavg()[0]:.1f}; warm-up"
          f" {options.warmup:g} s a row, {options.samples} samples of {options.sample_ms:g} ms a side")
    texts, members = timed(Loop("x", [display(member) for member in pure.Currency.members()], {}),
                           Loop("x", pure.Currency.members(), {}), options)
    print(f"the loop alone (out[i] = x), included in every figure: {texts[0]:.1f} ns a call over texts,"
          f" {members[0]:.1f} over members (best; medians {texts[1]:.1f}, {members[1]:.1f})")
    tables = [against_enum(pure, options), against_pycountry(pure, options)]
    if native is not None:
        tables.append(against_native(pure, native, options))
    tables = [table for table in tables if table is not None and table.rows]
    for table in tables:
        table.print()
    if options.markdown:
        for table in tables:
            table.markdown()


if __name__ == "__main__":
    main()
