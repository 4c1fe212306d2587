#!/usr/bin/env python3
"""Line difference benchmark: dirsift --diff against diff --minimal and plain diff.

For every generated pair (make_pairs.py) it prints the median wall time of each
tool, their peak memory (/usr/bin/time -v) and the ratios, and checks that the
added plus deleted lines of dirsift --diff are as many as diff --minimal reports.

Then, on the real pair (lib/typescript.js of two typescript releases, see
bench/realpair.py), the generated 100,000-line pair with 1 % changed and a
generated 1,000,000-line pair with 5 % changed, it sets dirsift --diff against
diff --minimal and against diff --minimal writing the whole file with line
formats (as dirsift does), and checks each ratio against its target.

    run.py [--dirsift PATH] [--pairs DIR] [--repeat N] [--targets-only]

The binary defaults to build/app/dirsift of this repository (a release build:
cmake -DCMAKE_BUILD_TYPE=Release or RelWithDebInfo). Without --pairs the pairs
are generated into a temporary directory. Every command runs as a whole process,
the tools taking turns (A, B, C, A, B, C, ...), so that a shared machine's drift
falls on all of them alike.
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
sys.path.insert(0, os.path.dirname(HERE))
from realpair import typescript_pair  # noqa: E402

DIRSIFT_CHANGE = re.compile(rb"^(?: <<<<< +\d+| +\d+ >>>>>) \| ", re.M)
DIFF_CHANGE = re.compile(rb"^[<>] ", re.M)
FULL_FORMATS = ["--old-line-format=-%L", "--new-line-format=+%L", "--unchanged-line-format= %L"]
MIB = 1024 * 1024
# The large pair takes diff --minimal long: fewer runs of it.
LARGE_REPEAT = 3
# The other target pairs take a tenth of a second or less, where a shared machine's
# hiccups move a median of five runs by a third: more runs of them.
TARGET_REPEAT = 15


def wall_series(tools, repeat):
    """Every run's wall time of each command, the commands taking turns."""
    times = {tool: [] for tool in tools}
    for _ in range(repeat):
        for tool, command in tools.items():
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
            times[tool].append(time.perf_counter() - start)
    return times


def wall_times(tools, repeat):
    """The median wall time of each command, the commands taking turns."""
    return {tool: statistics.median(values) for tool, values in wall_series(tools, repeat).items()}


def p90(values):
    """The 90th percentile: the value that 90 % of the runs do not exceed."""
    return statistics.quantiles(values, n=10, method="inclusive")[-1]


def peak_mib(command, tries=3):
    """Peak resident memory; a run that /usr/bin/time could not measure is tried again."""
    for _ in range(tries):
        result = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, check=False)
        found = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
        if found:
            return int(found.group(1)) / 1024
    print(f"no peak memory for {' '.join(command)}: {result.stderr[-300:]!r}", file=sys.stderr)
    return float("nan")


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
        seconds = wall_times(tools, repeat)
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


def target_pairs(pairs, large):
    """(name, new, old, targets); a target is (label, measure, limit)."""
    found = []
    real = typescript_pair()
    if real is not None:
        found.append(("typescript.js", real[0], real[1], [
            ("time / full-output minimal", lambda s, m: s["dirsift"] / s["full"], 1.5),
            ("peak / full-output minimal", lambda s, m: m["dirsift"] / m["full"], 4.0),
        ]))
    found.append(("100000-1pct", os.path.join(pairs, "100000-1pct", "new"),
                  os.path.join(pairs, "100000-1pct", "old"), [
        ("time / minimal", lambda s, m: s["dirsift"] / s["minimal"], 1.5),
        ("peak / minimal", lambda s, m: m["dirsift"] / m["minimal"], 2.0),
        ("time -w / without", lambda s, m: s["dirsift -w"] / s["dirsift"], 1.2),
    ]))
    found.append(("1000000-5pct", os.path.join(large, "1000000-5pct", "new"),
                  os.path.join(large, "1000000-5pct", "old"), [
        ("time / minimal", lambda s, m: s["dirsift"] / s["minimal"], 2.0),
        ("peak MiB", lambda s, m: m["dirsift"], 256.0),
    ]))
    return found


def run_targets(binary, pairs, large, repeat):
    header = (f"{'pair':14} {'lines':>8} | {'dirsift':>8} {'minimal':>8} {'full':>8} | "
              f"{'MiB ds':>7} {'MiB min':>7} {'MiB full':>8} | count | targets")
    print()
    print(header)
    print("-" * len(header))
    ok = True
    for name, new, old, targets in target_pairs(pairs, large):
        tools = {
            "dirsift": [binary, "--diff", new, old],
            "dirsift -w": [binary, "--diff", "-w", new, old],
            "minimal": ["diff", "--minimal", old, new],
            "full": ["diff", "--minimal"] + FULL_FORMATS + [old, new],
        }
        runs = LARGE_REPEAT if name.startswith("1000000") else max(repeat, TARGET_REPEAT)
        seconds = wall_times(tools, runs)
        mib = {tool: peak_mib(command) for tool, command in tools.items()}
        ours = changed_lines(tools["dirsift"], DIRSIFT_CHANGE)
        least = changed_lines(tools["minimal"], DIFF_CHANGE)
        verdicts = []
        for label, measure, limit in targets:
            value = measure(seconds, mib)
            met = value <= limit
            ok = ok and met
            verdicts.append(f"{label} {value:.2f} {'<=' if met else '>'} {limit:g}")
        ok = ok and ours == least
        print(f"{name:14} {line_count(new):>8} | {seconds['dirsift']:8.3f} "
              f"{seconds['minimal']:8.3f} {seconds['full']:8.3f} | {mib['dirsift']:7.1f} "
              f"{mib['minimal']:7.1f} {mib['full']:8.1f} | "
              f"{ours} {'==' if ours == least else '!='} {least} | {'; '.join(verdicts)}")
    print("dirsift -w: with diff's -w, its lines compared without white space; "
          "full: diff --minimal with line formats that write every line, as dirsift does; "
          f"seconds: median of {max(repeat, TARGET_REPEAT)} runs ({LARGE_REPEAT} for the "
          "1,000,000-line pair)")
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(REPO, "build", "app", "dirsift"))
    parser.add_argument("--pairs")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--targets-only", action="store_true",
                        help="only the real pair, 100,000 lines 1 % and 1,000,000 lines 5 %")
    args = parser.parse_args()
    if not os.access(args.dirsift, os.X_OK):
        sys.exit(f"no dirsift binary at {args.dirsift} (build it, or give --dirsift)")
    make_pairs = os.path.join(HERE, "make_pairs.py")
    with tempfile.TemporaryDirectory(prefix="dirsift-linediff-") as scratch:
        pairs = args.pairs
        if pairs is None:
            pairs = os.path.join(scratch, "pairs")
            subprocess.run([sys.executable, make_pairs, pairs], check=True)
        large = pairs
        if not os.path.isdir(os.path.join(large, "1000000-5pct")):
            large = os.path.join(scratch, "large")
            subprocess.run([sys.executable, make_pairs, "--large", large], check=True)
        ok = True
        if not args.targets_only:
            ok = run(args.dirsift, pairs, args.repeat)
        ok = run_targets(args.dirsift, pairs, large, args.repeat) and ok
        sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
