#!/usr/bin/env python3
"""Real release trees side by side: dirsift --report against diff -rq on whole npm
packages, neighbouring versions (typescript 5.4.5 / 5.3.3, date-fns 3.6.0 / 3.5.0) and
versions far apart (typescript 5.4.5 / 3.9.10, date-fns 3.6.0 / 2.30.0), warm. The
typescript package holds about a hundred large files, date-fns thousands of small ones.

    npm.py [--dirsift PATH] [--data DIR] [--runs N]

The packages are fetched once with npm pack into DIR/npm (default bench/data/folders);
a pair that cannot be fetched is skipped with a message. Each pair is read once, then
the two tools run in turn, A B A B ..., N times each (default 21). Prints the median and
the 90th percentile of the wall and the CPU time (user + system, from the finished
child) of each, their ratios, and whether dirsift's changed files are those diff -rq reports.
Targets: wall at most 0.7 x diff -rq on neighbouring versions and 1.0 x far apart, CPU
at most 2 x on both; the exit status is 1 when one fails.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from renames import npm_tree  # noqa: E402
from run import report_sets  # noqa: E402


def p90(values):
    """The 90th percentile, as bench/linediff/run.py takes it."""
    return statistics.quantiles(values, n=10, method="inclusive")[-1]

# Name, package, new version, old version, wall target, CPU target.
PAIRS = [("neighbouring", "typescript", "5.4.5", "5.3.3", 0.7, 2.0),
         ("far apart", "typescript", "5.4.5", "3.9.10", 1.0, 2.0),
         ("neighbouring", "date-fns", "3.6.0", "3.5.0", 0.7, 2.0),
         ("far apart", "date-fns", "3.6.0", "2.30.0", 1.0, 2.0)]


def timed(command):
    """Wall and CPU seconds of one run, and what it wrote."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, _, usage = os.wait4(child.pid, 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, out


def changed_by_diff(output, new):
    """The changed files diff -rq names (its "Only in" lines name folders, not files)."""
    lines = output.decode("utf-8", "surrogateescape").splitlines()
    return {line.split(" and ")[0][len("Files ") + len(new):]
            for line in lines if line.startswith("Files ")}


def compare(dirsift, new, old, runs):
    commands = {"dirsift": [dirsift, "--report", new, old],
                "diff": ["diff", "-rq", new, old]}
    outputs = {name: timed(command)[2] for name, command in commands.items()}  # read once
    figures = {name: ([], []) for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            wall, cpu, _ = timed(command)
            figures[name][0].append(wall)
            figures[name][1].append(cpu)
    agree = report_sets(outputs["dirsift"]).get("[変更]", set()) == \
        changed_by_diff(outputs["diff"], new)
    return figures, agree


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench", "data", "folders"))
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args()
    failed = False
    for name, package, newer, older, wall_target, cpu_target in PAIRS:
        try:
            new = npm_tree(os.path.join(args.data, "npm"), package, newer)
            old = npm_tree(os.path.join(args.data, "npm"), package, older)
        except (OSError, subprocess.SubprocessError) as error:
            print(f"skipping {name}: cannot fetch it with npm pack ({error})", file=sys.stderr)
            continue
        files = [sum(len(f) for _, _, f in os.walk(tree)) for tree in (new, old)]
        figures, agree = compare(args.dirsift, new, old, args.runs)
        print(f"{package} {newer} / {older} ({name}, {files[0]} / {files[1]} files), "
              f"{args.runs} paired runs, warm:")
        for tool, (walls, cpus) in figures.items():
            print(f"  {tool:8} wall median {statistics.median(walls) * 1000:7.1f} ms "
                  f"p90 {p90(walls) * 1000:7.1f} ms   cpu median "
                  f"{statistics.median(cpus) * 1000:7.1f} ms p90 {p90(cpus) * 1000:7.1f} ms")
        ratios = {}
        for kind, index in (("wall", 0), ("cpu", 1)):
            a, b = figures["dirsift"][index], figures["diff"][index]
            pairwise = [x / y for x, y in zip(a, b) if y > 0]
            ratios[kind] = statistics.median(pairwise)
            print(f"  {kind} ratio median {ratios[kind]:.2f} x, p90 {p90(pairwise):.2f} x")
        print(f"  changed files as diff -rq: {'yes' if agree else 'NO'}")
        held = ratios["wall"] <= wall_target and ratios["cpu"] <= cpu_target and agree
        print(f"  target wall <= {wall_target} x, cpu <= {cpu_target} x: "
              f"{'holds' if held else 'FAILS'}")
        failed |= not held
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
