#!/usr/bin/env python3
"""Window benchmark: a comparison run in the main window (dirsift --quit-when-done under
the offscreen platform: the window opens, runs the comparison as Start does, fills the
result list and quits when the status line reads its end) against dirsift --report on
the same warm trees.

    run.py [--dirsift PATH] [--data DIR] [--runs N] [--added N] [--changed N] [COUNT...]

The trees come from ../folders/generate.py under DIR (default bench/data/folders), made
when missing; beside them a pair whose whole result is N added files (default 100,000,
0 leaves it out; made under DIR/added-N), where filling the result list is most of the
window's extra work; and a pair of N small files of which a tenth differ (--changed,
default 0: left out; 200,000 for the result list's target), timed with the result shown
as the list and as the folder tree. Prints the median wall time of each and the median of the ratios of
runs made one right after the other (in turns, each first every other time), which a
machine whose speed drifts over the seconds of the benchmark leaves alone; the targets
are at most 1.05 on the generated pairs, at most 1.2 on the added files and at most 1.1
on the changed ones, list and tree. 31 runs by
default: on a shared machine the median of 15 moved by 0.09 from one batch to the next
within an hour, the median of 31 by 0.01.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GENERATE = os.path.join(ROOT, "bench", "folders", "generate.py")
TARGET = 1.05
TARGET_ADDED = 1.2
TARGET_CHANGED = 1.1
# The added pair: this many files to a directory, a few bytes each.
ADDED_PER_DIRECTORY = 100


def wall(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=env)
    return time.perf_counter() - start, result.returncode


def fresh_settings(env, tree=False):
    # Each run starts without a history, as the report does.
    config = tempfile.mkdtemp(prefix="dirsift-bench-")
    if tree:
        with open(os.path.join(config, "dirsift.ini"), "w") as ini:
            ini.write("[dirsift-compare]\nTreeView=1\n")
    run_env = dict(env, DIRSIFT_CONFIG_DIR=config, QT_QPA_PLATFORM="offscreen")
    return config, run_env


def folder_pair(count, args):
    pair = os.path.join(args.data, str(count))
    if not os.path.isdir(os.path.join(pair, "old")):
        subprocess.run([sys.executable, GENERATE, str(count), pair], check=True)
    return pair


def added_pair(count, args):
    """A new tree of count small files and an empty old tree."""
    pair = os.path.join(args.data, f"added-{count}")
    if os.path.isdir(os.path.join(pair, "old")):
        return pair
    for index in range(count):
        directory = os.path.join(pair, "new", f"d{index // ADDED_PER_DIRECTORY:05d}")
        if index % ADDED_PER_DIRECTORY == 0:
            os.makedirs(directory)
        with open(os.path.join(directory, f"file{index:06d}.txt"), "w") as out:
            out.write(f"{index}\n")
    os.makedirs(os.path.join(pair, "old"))
    return pair


def changed_pair(count, args):
    """count small files in both trees, every tenth with other bytes in the old one."""
    pair = os.path.join(args.data, f"changed-{count}")
    if os.path.isdir(os.path.join(pair, "old")):
        return pair
    for index in range(count):
        for side in ("new", "old"):
            directory = os.path.join(pair, side, f"d{index // 2000:03d}",
                                     f"s{index // ADDED_PER_DIRECTORY:05d}")
            if index % ADDED_PER_DIRECTORY == 0:
                os.makedirs(directory)
            differs = side == "old" and index % 10 == 0
            with open(os.path.join(directory, f"file{index:06d}.c"), "w") as out:
                out.write(f"{index}{' old' if differs else ''}\n")
    return pair


def measure(pair, args, env, tree=False):
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    subprocess.run(["sh", "-c", "find new old -type f -print0 | xargs -0 cat > /dev/null"],
                   cwd=pair, check=True)  # warm the page cache
    commands = {
        "window": [args.dirsift, "--quit-when-done", new, old],
        "report": [args.dirsift, "--report", new, old],
    }
    times = {name: [] for name in commands}
    for run in range(args.runs):
        order = list(commands) if run % 2 == 0 else list(reversed(commands))
        for name in order:
            config, run_env = fresh_settings(env, tree and name == "window")
            seconds, status = wall(commands[name], run_env)
            shutil.rmtree(config, ignore_errors=True)
            if name == "window" and status != 0:
                sys.exit(f"the window run ended with status {status}")
            times[name].append(seconds)
    medians = {name: statistics.median(values) for name, values in times.items()}
    ratio = statistics.median(w / r for w, r in zip(times["window"], times["report"]))
    return medians, ratio


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/folders"))
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--added", type=int, default=100000)
    parser.add_argument("--changed", type=int, default=0)
    parser.add_argument("counts", nargs="*", type=int, default=[50000])
    args = parser.parse_args()
    pairs = [(f"{count}", folder_pair(count, args), TARGET, False) for count in args.counts]
    if args.added > 0:
        pairs.append((f"{args.added} added", added_pair(args.added, args), TARGET_ADDED, False))
    if args.changed > 0:
        pair = changed_pair(args.changed, args)
        pairs.append((f"{args.changed} list", pair, TARGET_CHANGED, False))
        pairs.append((f"{args.changed} tree", pair, TARGET_CHANGED, True))
    print(f"{'files':>14} {'window':>9} {'--report':>9} {'ratio':>6} {'target':>7}")
    holds = True
    for name, pair, target, tree in pairs:
        medians, ratio = measure(pair, args, dict(os.environ), tree)
        holds = holds and ratio <= target
        print(f"{name:>14} {medians['window']:>8.3f}s {medians['report']:>8.3f}s {ratio:>6.2f} "
              f"{'<= ' + str(target):>7} {'holds' if ratio <= target else 'FAILS'}")
    return 0 if holds else 1


if __name__ == "__main__":
    sys.exit(main())
