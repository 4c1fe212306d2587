#!/usr/bin/env python3
"""Window benchmark: a comparison run in the main window (dirsift --quit-when-done under
the offscreen platform: the window opens, runs the comparison as Start does, fills the
result list and quits when the status line reads its end) against dirsift --report on
the same warm trees.

    run.py [--dirsift PATH] [--data DIR] [--runs N] [--added N] [COUNT...]

The trees come from ../folders/generate.py under DIR (default bench/data/folders), made
when missing; beside them a pair whose whole result is N added files (default 100,000,
0 leaves it out; made under DIR/added-N), where filling the result list is most of the
window's extra work. Prints the median wall time of each and the median of the ratios of
runs made one right after the other (in turns, each first every other time), which a
machine whose speed drifts over the seconds of the benchmark leaves alone; the targets
are at most 1.05 on the generated pairs and at most 1.2 on the added files. 31 runs by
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
# The added pair: this many files to a directory, a few bytes each.
ADDED_PER_DIRECTORY = 100


def wall(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=env)
    return time.perf_counter() - start, result.returncode


def fresh_settings(env):
    # Each run starts without a history, as the report does.
    config = tempfile.mkdtemp(prefix="dirsift-bench-")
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


def measure(pair, args, env):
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
            config, run_env = fresh_settings(env)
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
    parser.add_argument("counts", nargs="*", type=int, default=[50000])
    args = parser.parse_args()
    pairs = [(f"{count}", folder_pair(count, args), TARGET) for count in args.counts]
    if args.added > 0:
        pairs.append((f"{args.added} added", added_pair(args.added, args), TARGET_ADDED))
    print(f"{'files':>14} {'window':>9} {'--report':>9} {'ratio':>6} {'target':>7}")
    holds = True
    for name, pair, target in pairs:
        medians, ratio = measure(pair, args, dict(os.environ))
        holds = holds and ratio <= target
        print(f"{name:>14} {medians['window']:>8.3f}s {medians['report']:>8.3f}s {ratio:>6.2f} "
              f"{'<= ' + str(target):>7} {'holds' if ratio <= target else 'FAILS'}")
    return 0 if holds else 1


if __name__ == "__main__":
    sys.exit(main())
