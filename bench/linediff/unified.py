#!/usr/bin/env python3
"""Unified difference benchmark: dirsift --diff -u against dirsift --diff and diff -u.

On the real pair (lib/typescript.js of two typescript releases, see bench/realpair.py)
it prints the median wall time of each command, output to /dev/null, the commands
taking turns (A, B, C, A, B, C, ...), and checks the targets: --diff -u at most 1.1 x
--diff and at most 1.5 x diff -u. It also checks that patch turns the old file into the
new one with dirsift's output.

    unified.py [--dirsift PATH] [--repeat N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
from realpair import typescript_pair  # noqa: E402
from run import wall_times  # noqa: E402

TARGETS = {"--diff": 1.1, "diff -u": 1.5}


def patches(binary, new, old):
    with tempfile.TemporaryDirectory() as scratch:
        patch = os.path.join(scratch, "patch")
        with open(patch, "wb") as out:
            subprocess.run([binary, "--diff", "-u", new, old], stdout=out, check=False)
        copy = os.path.join(scratch, "old")
        shutil.copyfile(old, copy)
        subprocess.run(["patch", "--quiet", copy, patch], check=True)
        with open(copy, "rb") as a, open(new, "rb") as b:
            return a.read() == b.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(REPO, "build/app/dirsift"))
    parser.add_argument("--repeat", type=int, default=21)
    args = parser.parse_args()
    pair = typescript_pair()
    if pair is None:
        return 0
    new, old = pair
    tools = {
        "--diff -u": [args.dirsift, "--diff", "-u", new, old],
        "--diff": [args.dirsift, "--diff", new, old],
        "diff -u": ["diff", "-u", old, new],
    }
    times = wall_times(tools, args.repeat)
    for tool, seconds in times.items():
        print(f"{tool:10} {seconds * 1000:8.1f} ms")
    failed = False
    for other, target in TARGETS.items():
        ratio = times["--diff -u"] / times[other]
        ok = ratio <= target
        failed |= not ok
        print(f"--diff -u / {other}: {ratio:.2f} (target at most {target}){'' if ok else '  MISSED'}")
    if not patches(args.dirsift, new, old):
        print("patch with dirsift's output does not give the new file")
        failed = True
    else:
        print("patch with dirsift's output gives the new file byte for byte")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
