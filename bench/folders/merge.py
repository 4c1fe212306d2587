#!/usr/bin/env python3
"""Merge-state benchmark: dirsift --report --merge=MERGE against the two-way report.

On the generated pair of 50,000 files (generate.py, under DIR, default bench/data/folders)
it makes a merge tree beside the pair, once: a copy of the old tree in which, of the files
the report lists, a third is the new file (taken), a third is edited (both) and the rest
are left as the old file (untouched), and a tenth of the changed files are missing. It
prints the median wall time of `--report NEW OLD` and of `--report --merge=MERGE NEW OLD`
(text and json), the forms taking turns on warm caches, output to /dev/null, the count of
each merge state, and checks the target: the merge report at most 1.5 x the two-way one.

    merge.py [--dirsift PATH] [--data DIR] [--runs N] [COUNT]
"""
import argparse
import collections
import json
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "linediff"))
from run import wall_times  # noqa: E402

TARGET = 1.5
SEED = 20270104


def listed(dirsift, new, old):
    """The kind and path of each entry the two-way report lists."""
    out = subprocess.run([dirsift, "--report", "--format=json", new, old],
                         stdout=subprocess.PIPE, check=False).stdout
    return [(e["kind"], e["path"]) for e in json.loads(out)["entries"]]


def make_merge_tree(dirsift, new, old, merge):
    """A copy of OLD with the listed files taken, edited, left or removed."""
    partial = merge + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    shutil.copytree(old, partial, symlinks=True)
    rng = random.Random(SEED)
    for kind, path in listed(dirsift, new, old):
        target = partial + path
        roll = rng.random()
        if kind == "changed" and roll < 0.1:
            os.remove(target)
        elif roll < 0.4 and kind != "deleted":
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(new + path, target)
        elif roll < 0.4:
            os.remove(target)
        elif roll < 0.7:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "ab") as f:
                f.write(b"a local edit\n")
    os.rename(partial, merge)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/folders"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("count", nargs="?", type=int, default=50000)
    args = parser.parse_args()
    pair = os.path.join(args.data, str(args.count))
    if not os.path.isdir(os.path.join(pair, "new")):
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), str(args.count), pair],
                       check=True)
    new, old, merge = (os.path.join(pair, side) for side in ("new", "old", "merge"))
    if not os.path.isdir(merge):
        make_merge_tree(args.dirsift, new, old, merge)
    forms = {
        "two-way": [args.dirsift, "--report", new, old],
        "merge": [args.dirsift, "--report", "--merge=" + merge, new, old],
        "merge json": [args.dirsift, "--report", "--format=json", "--merge=" + merge, new, old],
    }
    subprocess.run(forms["merge"], stdout=subprocess.DEVNULL, check=False)  # warm the caches
    out = subprocess.run(forms["merge json"], stdout=subprocess.PIPE, check=False).stdout
    states = collections.Counter(e["merge"] for e in json.loads(out)["entries"])
    print("merge states:", ", ".join(f"{state} {n}" for state, n in sorted(states.items())))
    times = wall_times(forms, args.runs)
    for form, seconds in times.items():
        print(f"{form:10} {seconds * 1000:8.1f} ms")
    failed = False
    for form in ("merge", "merge json"):
        ratio = times[form] / times["two-way"]
        failed |= ratio > TARGET
        print(f"{form} / two-way: {ratio:.3f} (target at most {TARGET})"
              f"{'' if ratio <= TARGET else '  MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
