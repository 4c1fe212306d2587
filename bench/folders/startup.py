#!/usr/bin/env python3
"""What a headless run costs before it has any work: dirsift --version and dirsift
--report on two empty folders, against diff -rq on the same two folders.

    startup.py [--dirsift PATH] [--runs N]

The three commands run in turn, N times each (default 201), after one run each that is
not counted. Prints the median and the 90th percentile of the wall time and the median
CPU time (user + system, from the finished child) of each, and the median of the paired
ratios to diff -rq. A figure, no target: it shows what every small comparison pays.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from npm import p90  # noqa: E402


def timed(command):
    """Wall and CPU seconds of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("--runs", type=int, default=201)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        new, old = os.path.join(scratch, "new"), os.path.join(scratch, "old")
        os.mkdir(new)
        os.mkdir(old)
        commands = {"diff -rq": ["diff", "-rq", new, old],
                    "dirsift --version": [args.dirsift, "--version"],
                    "dirsift --report": [args.dirsift, "--report", new, old]}
        for command in commands.values():
            timed(command)
        figures = {name: ([], []) for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                wall, cpu = timed(command)
                figures[name][0].append(wall)
                figures[name][1].append(cpu)
    walls = figures["diff -rq"][0]
    print(f"two empty folders, {args.runs} runs taking turns:")
    for name, (wall, cpu) in figures.items():
        ratio = statistics.median([a / b for a, b in zip(wall, walls)])
        print(f"  {name:18} wall median {statistics.median(wall) * 1000:6.2f} ms "
              f"p90 {p90(wall) * 1000:6.2f} ms   cpu median {statistics.median(cpu) * 1000:6.2f} ms"
              f"   wall {ratio:.2f} x diff -rq")
    return 0


if __name__ == "__main__":
    sys.exit(main())
