#!/usr/bin/env python3
"""Merge view benchmark: dirsift --quit-when-done NEWFILE OLDFILE MERGEFILE (offscreen: the
window opens, merges the three files and quits once its columns have been painted) against
the two-column viewer, dirsift --quit-when-done --side-by-side NEWFILE OLDFILE, and the
paint of a full screen of the three columns after a scroll.

    view.py [--dirsift PATH] [--paint PATH] [--runs N]

The triple is run.py's typescript triple: NEW and OLD lib/typescript.js of typescript
5.4.5 and 5.3.3, MERGE OLD with 200 local edits from 5.2.2 (fetched with npm pack,
skipped with a message offline). The two commands run interleaved under /usr/bin/time -v;
the script prints their median wall times, peak memory and the ratio. Targets: the merge
view at most 1.5 x the viewer's time; dirsift_merge_paint (built with the program,
build/bench/merge3) at most 16 ms per full-screen paint, nine paints in ten.
"""
import argparse
import importlib.util
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.dirname(HERE)
ROOT = os.path.dirname(BENCH)
sys.path.insert(0, os.path.join(BENCH, "linediff"))
sys.path.insert(0, BENCH)


def sibling(name, path):
    """A benchmark script of another folder, loaded under its own name (all are run.py)."""
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


merge3_run = sibling("merge3_run", os.path.join(HERE, "run.py"))
viewer_run = sibling("viewer_run", os.path.join(BENCH, "viewer", "run.py"))

TIME_TARGET = 1.5


def compare(binary, new, old, merge, runs):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    commands = {
        "merge view": [binary, "--quit-when-done", new, old, merge],
        "viewer": [binary, "--quit-when-done", "--side-by-side", new, old],
    }
    seconds = {name: [] for name in commands}
    mib = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            wall, peak, status, err = viewer_run.timed(command, env)
            if status != 0:
                sys.exit(f"{' '.join(command)} ended with status {status}: "
                         f"{err.decode(errors='replace').splitlines()[:2]}")
            seconds[name].append(wall)
            mib[name].append(peak)
    median = {name: statistics.median(v) for name, v in seconds.items()}
    peak = {name: statistics.median(v) for name, v in mib.items()}
    ratio = median["merge view"] / median["viewer"]
    print(f"open and first paint, medians of {runs} interleaved runs:")
    for name in commands:
        print(f"  {name:10} {median[name]:.3f} s  {peak[name]:.1f} MiB")
    print(f"  ratio {ratio:.2f} (target <= {TIME_TARGET}); peak ratio "
          f"{peak['merge view'] / peak['viewer']:.2f}")
    return ratio <= TIME_TARGET


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("--paint", default=os.path.join(ROOT, "build", "bench", "merge3",
                                                        "dirsift_merge_paint"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if not os.access(args.dirsift, os.X_OK):
        sys.exit(f"no dirsift binary at {args.dirsift} (build it, or give --dirsift)")
    with tempfile.TemporaryDirectory() as folder:
        for name, new, old, merge in merge3_run.typescript_triples(folder):
            if name != "typescript":
                continue
            ok = compare(args.dirsift, new, old, merge, args.runs)
            print()
            ok = viewer_run.paint(args.paint, (new, old), extra=(merge,)) and ok
            return 0 if ok else 1
    return 1


if __name__ == "__main__":
    sys.exit(main())
