#!/usr/bin/env python3
"""Line difference benchmark: dirsift --diff against diff --minimal and plain diff.

For every generated pair (make_pairs.py) it prints the median wall time of each
tool, their peak memory (/usr/bin/time -v) and the ratios, and checks that the
added plus deleted lines of dirsift --diff are as many as diff --minimal reports.

    run.py [--dirsift PATH] [--pairs DIR] [--repeat N]

The binary defaults to build/app/dirsift of this repository (a release build:
cmake -DCMAKE_BUILD_TYPE=Release or RelWithDebInfo). Without --pairs the pairs
are generated into a temporary directory.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DIRSIFT_CHANGE = re.compile(rb"^(?: <<<<< +\d+| +\d+ >>>>>) \| ", re.M)
DIFF_CHANGE = re.compile(rb"^[<>] ", re.M)


def wall_time(command, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def peak_mib(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=False)
    found = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    return int(found.group(1)) / 1024 if found else float("nan")


def changed_lines(command, pattern):
    out = subprocess.run(command, stdout=subprocess.PIPE, check=False).stdout
    return len(pattern.findall(out))


def line_count(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)


def run(binary, pairs, repeat):
    header = (f"{'pair':22} {'lines':>7} | {'dirsift':>8} {'minimal':>8} {'diff':>8} | "
              f"{'x min':>6} {'x diff':>6} | {'MiB ds':>7} {'MiB min':>7} {'MiB diff':>8} | count")
    print(header)
    print("-" * len(header))
    ok = True
    for name in sorted(os.listdir(pairs), key=lambda n: (int(n.split("-")[0]), n)):
        new = os.path.join(pairs, name, "new")
        old = os.path.join(pairs, name, "old")
        tools = {
            "dirsift": [binary, "--diff", new, old],
            "minimal": ["diff", "--minimal", old, new],
            "diff": ["diff", old, new],
        }
        seconds = {tool: wall_time(command, repeat) for tool, command in tools.items()}
        mib = {tool: peak_mib(command) for tool, command in tools.items()}
        ours = changed_lines(tools["dirsift"], DIRSIFT_CHANGE)
        least = changed_lines(tools["minimal"], DIFF_CHANGE)
        same = ours == least
        ok = ok and same
        print(f"{name:22} {line_count(new):>7} | {seconds['dirsift']:8.3f} "
              f"{seconds['minimal']:8.3f} {seconds['diff']:8.3f} | "
              f"{seconds['dirsift'] / seconds['minimal']:6.2f} "
              f"{seconds['dirsift'] / seconds['diff']:6.2f} | {mib['dirsift']:7.1f} "
              f"{mib['minimal']:7.1f} {mib['diff']:8.1f} | "
              f"{ours} {'==' if same else '!='} {least}")
    print(f"seconds: median of {repeat} runs; x: dirsift's time over the other tool's; "
          "count: added plus deleted lines of dirsift and of diff --minimal")
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(REPO, "build", "app", "dirsift"))
    parser.add_argument("--pairs")
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    if not os.access(args.dirsift, os.X_OK):
        sys.exit(f"no dirsift binary at {args.dirsift} (build it, or give --dirsift)")
    with tempfile.TemporaryDirectory(prefix="dirsift-linediff-") as scratch:
        pairs = args.pairs
        if pairs is None:
            pairs = scratch
            subprocess.run([sys.executable, os.path.join(HERE, "make_pairs.py"), pairs], check=True)
        sys.exit(0 if run(args.dirsift, pairs, args.repeat) else 1)


if __name__ == "__main__":
    main()
