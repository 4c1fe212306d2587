#!/usr/bin/env python3
"""Exclusions: dirsift --report --exclude node_modules/ against the same run without it,
on a pair of trees where node_modules/ folders hold 90 % of the files, the way a
JavaScript project's checkout holds them. The excluded folders are neither read nor
compared, so the run should take about the time of the other 10 %.

    exclude.py [--dirsift PATH] [--data DIR] [--runs N] [COUNT]

COUNT files per tree (default 50,000): 10 % in ordinary folders, 90 % in node_modules/
folders at the top and inside them, sizes as in generate.py; the old tree a copy with 1 %
of the files changed. Made once under DIR (default bench/data/folders). The tools take
turns, warm, and the medians are compared; target: at most 0.15 times the run without
--exclude, with the same sets outside node_modules/.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from generate import Bytes, change, file_size, write  # noqa: E402

TARGET = 0.15
SHARE_EXCLUDED = 0.9
FILES_PER_DIRECTORY = 20
SEED = 20261225


def make_pair(count, pair):
    rng = random.Random(SEED + count)
    data = Bytes(rng)
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    outside = ["src/", "lib/", "test/"]
    inside = ["node_modules/", "src/node_modules/"]
    files = []
    for i in range(count):
        excluded = rng.random() < SHARE_EXCLUDED
        top = rng.choice(inside if excluded else outside)
        # About FILES_PER_DIRECTORY files to a folder on either side.
        share = SHARE_EXCLUDED / len(inside) if excluded else (1 - SHARE_EXCLUDED) / len(outside)
        folders = max(1, round(count * share / FILES_PER_DIRECTORY))
        files.append(f"{top}p{rng.randrange(folders):05d}/f{i:06d}.js")
    for path in files:
        full = os.path.join(new, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        write(full, data.take(file_size(rng)))
    subprocess.run(["cp", "-a", new, old], check=True)
    for path in rng.sample(files, count // 100):
        change(os.path.join(old, path), rng, data)


def report_sets(output):
    return {line for line in output.decode("utf-8", "surrogateescape").splitlines()
            if line.startswith("/") and "/node_modules/" not in line}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench", "data", "folders"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("count", nargs="?", type=int, default=50000)
    args = parser.parse_args()
    pair = os.path.join(args.data, f"exclude-{args.count}")
    if not os.path.isdir(os.path.join(pair, "old")):
        make_pair(args.count, pair)
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    with tempfile.TemporaryDirectory(prefix="dirsift-exclude-") as settings:
        env = dict(os.environ, DIRSIFT_CONFIG_DIR=settings)
        tools = {
            "whole": [args.dirsift, "--report", new, old],
            "excluded": [args.dirsift, "--report", "--exclude", "node_modules/", new, old],
        }
        times = {name: [] for name in tools}
        outputs = {}
        for name, command in tools.items():  # warms the page cache
            subprocess.run(command, stdout=subprocess.DEVNULL, env=env)
        for _ in range(args.runs):
            for name, command in tools.items():
                start = time.perf_counter()
                result = subprocess.run(command, stdout=subprocess.PIPE, env=env)
                times[name].append(time.perf_counter() - start)
                outputs[name] = result.stdout
    whole = statistics.median(times["whole"])
    excluded = statistics.median(times["excluded"])
    same = report_sets(outputs["whole"]) == report_sets(outputs["excluded"])
    ratio = excluded / whole
    print(f"{args.count} files, {SHARE_EXCLUDED:.0%} in node_modules/: whole {whole:.3f} s, "
          f"--exclude node_modules/ {excluded:.3f} s (median of {args.runs}), ratio {ratio:.3f}; "
          f"the same sets outside node_modules/: {same}")
    met = ratio <= TARGET and same
    print(f"target: at most {TARGET} x and the same sets: {'met' if met else 'NOT met'}")
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
