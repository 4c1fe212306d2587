#!/usr/bin/env python3
"""Viewer benchmark: the difference viewer opened alone on two files
(dirsift --quit-when-done NEWFILE OLDFILE under the offscreen platform: the window
opens, computes the difference and quits once its text has been painted) against
dirsift --diff NEWFILE OLDFILE >/dev/null on the same pairs, and the paint of a full
screen of text after a scroll.

    run.py [--dirsift PATH] [--paint PATH] [--data DIR] [--runs N]

Pairs: the 100,000-line pairs of ../linediff (make_pairs.py, written once under DIR,
default bench/data/viewer) and the real pair of ../realpair.py. The two commands run
interleaved (viewer, viewer in two columns, --diff, ...), each under /usr/bin/time -v;
the script prints their median wall times, peak memory and ratios. Targets: the viewer
in either view at most 1.5 x the time (1.3 x on the real pair) and 1.5 x the peak memory
of --diff on each pair.

The paint: dirsift_viewer_paint (built with the program, build/bench/viewer) scrolls the
viewer's text view by a page at places all over the real pair and renders the visible
part into an image each time, word marks on, in one column and in two; target at most
16 ms per full screen (nine paints in ten). The same paint on a pair of files of one 50 MB line each, both in sight: the view
keeps the decoded text of the long lines in sight, so it must not decode them anew at
each paint.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.dirname(HERE)
ROOT = os.path.dirname(BENCH)
sys.path.insert(0, os.path.join(BENCH, "linediff"))
sys.path.insert(0, BENCH)
import make_pairs  # noqa: E402
from realpair import typescript_pair  # noqa: E402

TIME_TARGET = 1.5
# On the real pair the window's start-up weighs less: a tighter bound.
REAL_TIME_TARGET = 1.3
MEMORY_TARGET = 1.5
PAINT_TARGET_MS = 16.0
PEAK = re.compile(rb"Maximum resident set size \(kbytes\): (\d+)")


def generated_pairs(data):
    """(name, new, old) of the 100,000-line pairs, written when missing."""
    found = []
    for name, old, new in make_pairs.pairs():
        if not name.startswith("100000-"):
            continue
        folder = os.path.join(data, name)
        if not os.path.exists(os.path.join(folder, "new")):
            make_pairs.write_pair(data, name, old, new)
        found.append((name, os.path.join(folder, "new"), os.path.join(folder, "old")))
    return found


def timed(command, env):
    """Wall seconds, peak MiB and exit status of one run."""
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=env, check=False)
    seconds = time.perf_counter() - start
    found = PEAK.search(result.stderr)
    mib = int(found.group(1)) / 1024 if found else float("nan")
    return seconds, mib, result.returncode, result.stderr


def measure(binary, new, old, runs, env):
    commands = {
        "viewer": [binary, "--quit-when-done", new, old],
        "columns": [binary, "--quit-when-done", "--side-by-side", new, old],
        "diff": [binary, "--diff", new, old],
    }
    expected = {"viewer": {0}, "columns": {0}, "diff": {0, 1}}
    seconds = {name: [] for name in commands}
    mib = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            wall, peak, status, err = timed(command, env)
            if status not in expected[name]:
                said = err.decode(errors="replace").split("\tCommand being timed")[0]
                said = [line for line in said.splitlines()
                        if line and not line.startswith("Command exited")][-2:]
                sys.exit(f"{' '.join(command)} ended with status {status}: {' / '.join(said)}")
            seconds[name].append(wall)
            mib[name].append(peak)
    return ({name: statistics.median(v) for name, v in seconds.items()},
            {name: statistics.median(v) for name, v in mib.items()})


def line_count(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)


def compare(binary, pairs, runs):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    header = (f"{'pair':22} {'lines':>7} {'view':>7} | {'viewer':>8} {'--diff':>8} {'x':>5} | "
              f"{'MiB view':>8} {'MiB diff':>8} {'x':>5}")
    print(header)
    print("-" * len(header))
    ok = True
    for name, new, old in pairs:
        seconds, mib = measure(binary, new, old, runs, env)
        time_target = REAL_TIME_TARGET if name == "typescript.js" else TIME_TARGET
        for view, label in (("viewer", "1 col"), ("columns", "2 cols")):
            time_ratio = seconds[view] / seconds["diff"]
            memory_ratio = mib[view] / mib["diff"]
            ok = ok and time_ratio <= time_target and memory_ratio <= MEMORY_TARGET
            print(f"{name:22} {line_count(new):>7} {label:>7} | {seconds[view]:8.3f} "
                  f"{seconds['diff']:8.3f} {time_ratio:5.2f} | {mib[view]:8.1f} "
                  f"{mib['diff']:8.1f} {memory_ratio:5.2f}", flush=True)
    print(f"seconds and MiB: medians of {runs} interleaved runs; x: viewer over --diff, in "
          f"one column and in two (targets: time <= {TIME_TARGET}, {REAL_TIME_TARGET} on the real pair; "
          f"memory <= {MEMORY_TARGET})")
    return ok


def startup(binary, data, runs):
    """What the two take on a pair of one-line files: the share of each figure above
    that is start-up (for the viewer: Qt, the fonts, the window), not the files."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    folder = os.path.join(data, "one-line")
    os.makedirs(folder, exist_ok=True)
    for side in ("new", "old"):
        with open(os.path.join(folder, side), "w", encoding="utf-8") as f:
            f.write(side + "\n")
    seconds, mib = measure(binary, os.path.join(folder, "new"), os.path.join(folder, "old"),
                           runs, env)
    print(f"start-up alone (one-line files): viewer {seconds['viewer']:.3f} s "
          f"{mib['viewer']:.1f} MiB, --diff {seconds['diff']:.3f} s {mib['diff']:.1f} MiB")


def long_line_pair(data):
    """(new, old): one line of 50 MB each, written when missing."""
    folder = os.path.join(data, "long-line")
    os.makedirs(folder, exist_ok=True)
    paths = []
    for side, byte in (("new", b"n"), ("old", b"o")):
        path = os.path.join(folder, side)
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(b"first\n" + byte * 50_000_000 + b"\nlast\n")
        paths.append(path)
    return paths


def paint(program, pair, extra=(), prefix=()):
    if not os.access(program, os.X_OK):
        print(f"no paint benchmark at {program}: build the program (it builds "
              "bench/viewer/dirsift_viewer_paint with the viewer), or give --paint")
        return False
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([program, *prefix, pair[0], pair[1], *extra], capture_output=True,
                            text=True, env=env, check=False)
    print(result.stdout, end="")
    if result.returncode != 0:
        print(f"the paint benchmark ended with status {result.returncode}: "
              f"{result.stderr.strip()}")
        return False
    # Nine paints in ten within the budget: the machine is shared, and a single slow
    # paint tells more about its neighbours than about the view.
    found = re.search(r"90th percentile ([\d.]+) ms", result.stdout)
    ok = found is not None and float(found.group(1)) <= PAINT_TARGET_MS
    print(f"target: 90th percentile <= {PAINT_TARGET_MS:g} ms per full screen")
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("--paint", default=os.path.join(ROOT, "build", "bench", "viewer",
                                                        "dirsift_viewer_paint"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench", "data", "viewer"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if not os.access(args.dirsift, os.X_OK):
        sys.exit(f"no dirsift binary at {args.dirsift} (build it, or give --dirsift)")
    pairs = generated_pairs(args.data)
    real = typescript_pair()
    if real is not None:
        pairs.append(("typescript.js", real[0], real[1]))
    ok = compare(args.dirsift, pairs, args.runs)
    startup(args.dirsift, args.data, args.runs)
    if real is not None:
        print()
        ok = paint(args.paint, real) and ok
        print()
        ok = paint(args.paint, real, prefix=("--side-by-side",)) and ok
    print()
    print("two lines of 50 MB in sight:")
    ok = paint(args.paint, long_line_pair(args.data), ("1920", "1080", "20")) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
