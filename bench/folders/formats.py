#!/usr/bin/env python3
"""Report formats benchmark: dirsift --report's machine forms and tree patch.

On the generated pair of COUNT files (generate.py, under DIR, default bench/data/folders;
200,000 by default) it prints the median wall time of each form of the report, output to
/dev/null, the forms taking turns (text, json, -z, --name-status, text, ...) on warm
caches, and checks the target: json (with each side's size and time) and -z each at most
1.05 x the text report. On the pair of PATCH_COUNT files (50,000 by default) it times the
tree patch, dirsift --report -u -N NEW OLD, against diff -ruN OLD NEW, both from the
folder above the trees (so that the headers are the same), taking turns, and checks that
the tree patch takes at most 1.0 x diff's time.

    formats.py [--dirsift PATH] [--data DIR] [--runs N] [--patch-count N] [COUNT]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "linediff"))
from run import wall_times  # noqa: E402

TARGET = 1.05
PATCH_TARGET = 1.0


def pair_of(data, count):
    pair = os.path.join(data, str(count))
    if not os.path.isdir(os.path.join(pair, "new")):
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), str(count), pair],
                       check=True)
    return pair


def in_folder(folder, command):
    return ["/bin/sh", "-c", 'cd "$0" && exec "$@"', folder] + command


def tree_patch(dirsift, pair, runs):
    """The tree patch against diff -ruN on the pair: whether it met its target."""
    tools = {
        "--report -u -N": in_folder(pair, [dirsift, "--report", "--no-patterns", "-u", "-N",
                                           "new", "old"]),
        "diff -ruN": in_folder(pair, ["diff", "-ruN", "old", "new"]),
    }
    for command in tools.values():
        subprocess.run(command, stdout=subprocess.DEVNULL, check=False)  # warm the caches
    times = wall_times(tools, runs)
    for tool, seconds in times.items():
        print(f"{tool:15} {seconds * 1000:8.1f} ms")
    ratio = times["--report -u -N"] / times["diff -ruN"]
    print(f"tree patch / diff -ruN: {ratio:.3f} (target at most {PATCH_TARGET})"
          f"{'' if ratio <= PATCH_TARGET else '  MISSED'}")
    return ratio <= PATCH_TARGET


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/folders"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--patch-count", type=int, default=50000)
    parser.add_argument("count", nargs="?", type=int, default=200000)
    args = parser.parse_args()
    pair = pair_of(args.data, args.count)
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    # The saved pattern list stays out: every form compares every file.
    forms = {
        "text": [args.dirsift, "--report", "--no-patterns", new, old],
        "json": [args.dirsift, "--report", "--no-patterns", "--format=json", new, old],
        "-z": [args.dirsift, "--report", "--no-patterns", "-z", new, old],
        "--name-status": [args.dirsift, "--report", "--no-patterns", "--name-status", new, old],
    }
    subprocess.run(forms["text"], stdout=subprocess.DEVNULL, check=False)  # warm the caches
    times = wall_times(forms, args.runs)
    for form, seconds in times.items():
        print(f"{form:13} {seconds * 1000:8.1f} ms")
    failed = False
    for form in ("json", "-z", "--name-status"):
        ratio = times[form] / times["text"]
        failed |= ratio > TARGET
        print(f"{form} / text: {ratio:.3f} (target at most {TARGET})"
              f"{'' if ratio <= TARGET else '  MISSED'}")
    failed |= not tree_patch(args.dirsift, pair_of(args.data, args.patch_count), args.runs)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
