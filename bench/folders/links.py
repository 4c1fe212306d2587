#!/usr/bin/env python3
"""Directory link benchmark: dirsift --report against find -L on trees where every level
holds links to an empty directory outside the tree, in one run.

    links.py [--dirsift PATH] [--data DIR] [--runs N]

Two shapes, each as a new tree with an empty old tree beside it:
  deep   2,000 levels, one link per level;
  wide   300 levels, 50 links per level.
Each link is followed (it leads to no ancestor), so both tools visit every link's
directory. Prints the median wall time of each tool and the ratio.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

SHAPES = {"deep": (2000, 1), "wide": (300, 50)}


def make_shape(base, depth, links):
    """base/outside (empty), base/new (the chain with its links), base/old (empty)."""
    if os.path.isdir(os.path.join(base, "old")):
        return
    outside = os.path.join(base, "outside")
    os.makedirs(outside)
    os.makedirs(os.path.join(base, "new"))
    # Built from inside with relative names: the chain's full paths near PATH_MAX.
    fd = os.open(os.path.join(base, "new"), os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(depth):
        for link in range(links):
            os.symlink(outside, f"l{link}", dir_fd=fd)
        os.mkdir("d", dir_fd=fd)
        below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = below
    os.close(fd)
    os.makedirs(os.path.join(base, "old"))


def wall(command, env):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/links"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    env = dict(os.environ)
    config = tempfile.mkdtemp(prefix="dirsift-bench-")
    env["DIRSIFT_CONFIG_DIR"] = config  # no pattern file: the pattern "*"
    print(f"{'shape':>6} {'levels':>7} {'links':>6} {'dirsift':>9} {'find -L':>9} {'ratio':>6}")
    for name, (depth, links) in SHAPES.items():
        base = os.path.join(args.data, name)
        make_shape(base, depth, links)
        tools = {
            "dirsift": [args.dirsift, "--report", os.path.join(base, "new"),
                        os.path.join(base, "old")],
            "find": ["find", "-L", os.path.join(base, "new")],
        }
        times = {tool: [] for tool in tools}
        for _ in range(args.runs):
            for tool, command in tools.items():
                times[tool].append(wall(command, env))
        ours = statistics.median(times["dirsift"])
        theirs = statistics.median(times["find"])
        print(f"{name:>6} {depth:>7} {links:>6} {ours:>8.3f}s {theirs:>8.3f}s "
              f"{ours / theirs:>6.2f}")
    os.rmdir(config)


if __name__ == "__main__":
    main()
