"""Thread scaling on a free-threaded interpreter: every operation that
bench/floor.py holds to the rules' floor, beside the same operation of the
floor (bench/floor.c) and beside the interpreter's own `slice(text)`, each
run by 1 thread, by 2, and by as many threads as there are cores.

    python bench/threads.py            (on a free-threaded CPython, tessamir installed)

Each thread makes its own members and texts and then runs the statement in a
loop: nothing it touches is shared but the class objects and the code's
constants; the last row compares members that every thread shares instead
(`M` and `N` are Currency.USD and Currency.EUR, `F` and `E` floor members).
A sample is the wall time from the first thread's start (a barrier releases
them all) to the last thread's end. The scaling of k threads is
k x time(1 thread) / time(k threads, each doing the same work): k is perfect,
1 is no gain. A round samples each side alone and then with k threads, the
three sides in turn, so that what the machine does meanwhile hits a round's
sides alike; the table gives the median over the rounds of each side's
scaling and of our scaling over the floor's ("ours / floor", target 0.95 or
more).
"""

from __future__ import annotations

import argparse
import os
import platform
import statistics
import sys
import sysconfig
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import floor  # noqa: E402

TARGET = 0.95
ROUNDS = 31
# Loop counts: floor.pairs()'s times this, so that a sample takes some
# milliseconds, far above the barrier's release.
SCALE = 10


def thread_local_code(stmt: str, number: int) -> str:
    """A function that makes the thread's own members (equal to those of
    floor.MEMBERS), the floor's two members and a text, then runs `stmt`
    `number` times. Texts are built at run time, so that no two threads share
    them."""
    lines = []
    for name, expression in floor.MEMBERS.items():
        cls = expression.split(".")[0]
        text = repr(floor.member(name))[len(cls) + 1:-1]
        lines.append(f"    {name} = {cls}(''.join({list(text)!r}))")
    lines += ["    f = Floor(''.join(['f']))", "    e = Floor(''.join(['e']))", "    text = ''.join(['U', 'SD'])"]
    body = "\n".join(lines)
    return f"def run():\n{body}\n    for _ in range({number}):\n        {stmt}\n"


def shown(stmt: str, most: int = 24) -> str:
    """A statement as the table shows it: a long text cut short."""
    return stmt if len(stmt) <= most else f"{stmt[:most - 5]}…{stmt[-2:]}"


class Side:
    """One statement, compiled once per thread that runs it."""

    def __init__(self, namespace: dict, stmt: str, number: int):
        self.namespace, self.stmt, self.number = namespace, stmt, number

    def function(self):
        space = dict(self.namespace)
        exec(thread_local_code(self.stmt, self.number), space)
        return space["run"]

    def wall(self, threads: int) -> float:
        """Seconds from the first of `threads` threads to start its work,
        all released at once, to the last one to end it."""
        functions = [self.function() for _ in range(threads)]
        ready = threading.Barrier(threads)
        starts = [0.0] * threads
        ends = [0.0] * threads

        def work(k):
            ready.wait()
            starts[k] = time.perf_counter()
            functions[k]()
            ends[k] = time.perf_counter()

        workers = [threading.Thread(target=work, args=(k,)) for k in range(threads)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        return max(ends) - min(starts)


def scalings(sides: list[Side], counts: list[int], rounds: int) -> list[dict[int, list[float]]]:
    """Each side's scalings for each thread count, one per round: a round
    times every side alone and then with k threads, back to back, so that
    what the machine does meanwhile affects the sides of a round alike."""
    found = [{k: [] for k in counts} for _ in sides]
    for _ in range(rounds):
        for k in counts:
            for side, scaling in zip(sides, found):
                alone = side.wall(1)
                scaling[k].append(k * alone / side.wall(k))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=ROUNDS)
    parser.add_argument("--only", default="", metavar="TEXT", help="only the statements that contain TEXT")
    options = parser.parse_args()
    if not sysconfig.get_config_var("Py_GIL_DISABLED") or sys._is_gil_enabled():
        sys.exit("thread scaling is measured on a free-threaded interpreter with the GIL off")
    cores = os.cpu_count() or 1
    counts = sorted({2, cores})
    with tempfile.TemporaryDirectory() as folder:
        namespace: dict = {}
        exec(floor.setup(floor.build(folder)), namespace)
        if sys._is_gil_enabled():
            sys.exit("importing the modules enabled the GIL")
        print(f"{platform.python_implementation()} {platform.python_version()} free-threaded, "
              f"{platform.machine()}, {cores} cores; {options.rounds} rounds\n")
        threads = " | ".join(f"{k} threads: ours · floor · slice · ours / floor" for k in counts)
        print(f"| operation / floor | {threads} |")
        print("|---|" + "---|" * len(counts))
        worst = float("inf")
        # And one row on members that every thread shares: the class
        # attributes Currency.USD and Currency.EUR, and two floor members.
        namespace.update(M=namespace["m"], N=namespace["n"], F=namespace["f"], E=namespace["e"])
        rows = [(stmt, other, number) for stmt, other, number, _ in floor.pairs()] + [("M < N", "F < E", 20_000)]
        for stmt, other, number in rows:
            if options.only not in stmt:
                continue
            sides = [Side(namespace, s, number * SCALE) for s in (stmt, other, "slice(text)")]
            ours, theirs, interpreter = scalings(sides, counts, options.rounds)
            cells = []
            for k in counts:
                # The median of the rounds' ratios, and of each side's scalings.
                ratio = statistics.median(a / b for a, b in zip(ours[k], theirs[k]))
                worst = min(worst, ratio)
                ours_k, theirs_k, slice_k = (statistics.median(side[k]) for side in (ours, theirs, interpreter))
                cells.append(f"{ours_k:.2f} · {theirs_k:.2f} · {slice_k:.2f} · **{ratio:.2f}**")
            print(f"| `{shown(stmt)}` / `{shown(other)}` | " + " | ".join(cells) + " |", flush=True)
        print(f"\nlowest ours / floor: {worst:.2f} (target {TARGET})")


if __name__ == "__main__":
    main()
