#!/usr/bin/env python3
"""Line difference on real text where one file is the other plus a large block.

Growing logs, regenerated files and concatenated outputs have this shape: one file is
the other with a block of other lines put in at its start, at its end or inside it, or
is the same file. The texts are real, none of them written here:

  typescript  lib/typescript.js of typescript 5.3.3 (bench/realpair.py), the block of
              other real code from the JavaScript files of the npm that fetches it;
  log         the Debian change logs under /usr/share/doc (each file once), the first
              870,826 lines, the block from the logs after them.

For each pair it prints the median and the 90th percentile of the wall time of
`dirsift --diff NEW OLD` and of `diff --minimal OLD NEW` (21 runs taking turns), their
peak memory (/usr/bin/time -v), the count of added plus deleted lines of each (they must
be equal) and the targets: at most 1.5 times diff --minimal's time, at the median and at
the 90th percentile, and 2 times its peak memory. The cut pair (lib/typescript.js
of 5.4.5 with 40 % of its lines cut out in eight blocks) and the copy are listed too.

    shapes.py [--dirsift PATH] [--repeat N] [--only NAME...]
"""
import argparse
import gzip
import hashlib
import glob
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
from realpair import typescript_pair  # noqa: E402
from run import DIFF_CHANGE, DIRSIFT_CHANGE, changed_lines, p90, peak_mib, wall_series  # noqa: E402

PREPENDED = 100000
APPENDED = 130000
INSIDE = 100000
LOG_LINES = 870826
TIME_LIMIT = 1.5
PEAK_LIMIT = 2.0


def split_lines(data):
    """Lines ending at LF as the tools split them, each with its LF (a last one given)."""
    lines = [line + b"\n" for line in data.split(b"\n")]
    if lines[-1] == b"\n":
        lines.pop()
    return lines


def file_lines(path):
    with open(path, "rb") as f:
        return split_lines(f.read())


def npm_code():
    """The lines of the JavaScript files of the npm installation, in path order."""
    try:
        root = subprocess.run(["npm", "root", "-g"], capture_output=True, text=True,
                              timeout=60, check=True).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return []
    lines = []
    for path in sorted(glob.glob(os.path.join(root, "npm", "**", "*.js"), recursive=True)):
        lines.extend(file_lines(path))
    return lines


def change_logs():
    """The lines of the change logs under /usr/share/doc, each distinct file once."""
    seen = set()
    lines = []
    for path in sorted(glob.glob("/usr/share/doc/*/changelog*.gz")):
        with open(path, "rb") as f:
            packed = f.read()
        digest = hashlib.sha256(packed).digest()
        if digest in seen:
            continue
        seen.add(digest)
        try:
            lines.extend(split_lines(gzip.decompress(packed)))
        except (OSError, EOFError):
            continue
    return lines


def blocks(name, base, other):
    """(pair name, new lines, old lines) of one text's shapes, the block in each file."""
    half = len(base) // 2
    grown = {
        "prepended": other[:PREPENDED] + base,
        "appended": base + other[:APPENDED],
        "inside": base[:half] + other[:INSIDE] + base[half:],
    }
    for shape, lines in grown.items():
        yield f"{name} {shape}", lines, base
        yield f"{name} {shape}, old", base, lines
    yield f"{name} copy", base, list(base)


def cut(lines, share=0.4, pieces=8):
    """The lines without `pieces` blocks that make `share` of them, spread evenly."""
    block = int(len(lines) * share / pieces)
    step = len(lines) // pieces
    kept = []
    for n in range(pieces):
        kept.extend(lines[n * step:n * step + step - block])
    kept.extend(lines[pieces * step:])
    return kept


def pairs():
    real = typescript_pair()
    if real is not None:
        code = npm_code()
        if len(code) >= APPENDED:
            yield from blocks("typescript", file_lines(real[1]), code)
        else:
            print(f"skipping the typescript blocks: {len(code)} lines of npm's code, "
                  f"{APPENDED} needed", file=sys.stderr)
        newer = file_lines(real[0])
        yield "typescript cut", cut(newer), newer
    logs = change_logs()
    if len(logs) >= LOG_LINES + APPENDED:
        yield from blocks("log", logs[:LOG_LINES], logs[LOG_LINES:])
    else:
        print(f"skipping the log pairs: {len(logs)} lines of change logs under /usr/share/doc, "
              f"{LOG_LINES + APPENDED} needed", file=sys.stderr)


def write(path, lines):
    with open(path, "wb") as f:
        f.writelines(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(REPO, "build", "app", "dirsift"))
    parser.add_argument("--repeat", type=int, default=21)
    parser.add_argument("--only", nargs="*", help="pairs whose name starts with one of these")
    args = parser.parse_args()
    if not os.access(args.dirsift, os.X_OK):
        sys.exit(f"no dirsift binary at {args.dirsift} (build it, or give --dirsift)")
    header = (f"{'pair':28} {'new':>8} {'old':>8} | {'dirsift':>8} {'minimal':>8} {'x':>5} | "
              f"{'p90 ds':>8} {'p90 min':>8} {'x':>5} | "
              f"{'MiB ds':>7} {'MiB min':>7} {'x':>5} | count | targets")
    print(header)
    print("-" * len(header))
    ok = True
    with tempfile.TemporaryDirectory(prefix="dirsift-shapes-") as scratch:
        new = os.path.join(scratch, "new")
        old = os.path.join(scratch, "old")
        for name, new_lines, old_lines in pairs():
            if args.only and not any(name.startswith(prefix) for prefix in args.only):
                continue
            write(new, new_lines)
            write(old, old_lines)
            tools = {"dirsift": [args.dirsift, "--diff", new, old],
                     "minimal": ["diff", "--minimal", old, new]}
            series = wall_series(tools, args.repeat)
            seconds = {tool: statistics.median(values) for tool, values in series.items()}
            tails = {tool: p90(values) for tool, values in series.items()}
            mib = {tool: peak_mib(command) for tool, command in tools.items()}
            ours = changed_lines(tools["dirsift"], DIRSIFT_CHANGE)
            least = changed_lines(tools["minimal"], DIFF_CHANGE)
            time_ratio = seconds["dirsift"] / seconds["minimal"]
            tail_ratio = tails["dirsift"] / tails["minimal"]
            peak_ratio = mib["dirsift"] / mib["minimal"]
            met = (time_ratio <= TIME_LIMIT and tail_ratio <= TIME_LIMIT and
                   peak_ratio <= PEAK_LIMIT and ours == least)
            ok = ok and met
            print(f"{name:28} {len(new_lines):>8} {len(old_lines):>8} | "
                  f"{seconds['dirsift']:8.3f} {seconds['minimal']:8.3f} {time_ratio:5.2f} | "
                  f"{tails['dirsift']:8.3f} {tails['minimal']:8.3f} {tail_ratio:5.2f} | "
                  f"{mib['dirsift']:7.1f} {mib['minimal']:7.1f} {peak_ratio:5.2f} | "
                  f"{ours} {'==' if ours == least else '!='} {least} | "
                  f"{'met' if met else 'NOT met'}")
    print(f"seconds: median and 90th percentile of {args.repeat} runs taking turns; x: dirsift "
          f"over diff --minimal; targets: time x <= {TIME_LIMIT} at both, peak x <= "
          f"{PEAK_LIMIT}, equal counts")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
