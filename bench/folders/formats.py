#!/usr/bin/env python3
"""Report formats benchmark: dirsift --report --format=json and -z against the text report.

On the generated pair of 200,000 files (generate.py, under DIR, default bench/data/folders)
it prints the median wall time of each form, output to /dev/null, the forms taking turns
(text, json, -z, text, ...) on warm caches, and checks the target: json and -z each at
most 1.05 x the text report.

    formats.py [--dirsift PATH] [--data DIR] [--runs N] [COUNT]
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/folders"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("count", nargs="?", type=int, default=200000)
    args = parser.parse_args()
    pair = os.path.join(args.data, str(args.count))
    if not os.path.isdir(os.path.join(pair, "new")):
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), str(args.count), pair],
                       check=True)
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    forms = {
        "text": [args.dirsift, "--report", new, old],
        "json": [args.dirsift, "--report", "--format=json", new, old],
        "-z": [args.dirsift, "--report", "-z", new, old],
    }
    subprocess.run(forms["text"], stdout=subprocess.DEVNULL, check=False)  # warm the caches
    times = wall_times(forms, args.runs)
    for form, seconds in times.items():
        print(f"{form:5} {seconds * 1000:8.1f} ms")
    failed = False
    for form in ("json", "-z"):
        ratio = times[form] / times["text"]
        failed |= ratio > TARGET
        print(f"{form} / text: {ratio:.3f} (target at most {TARGET})"
              f"{'' if ratio <= TARGET else '  MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
