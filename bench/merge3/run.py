#!/usr/bin/env python3
"""Three-way line merge: dirsift --merge3 NEW OLD MERGE against git merge-file -p --diff3.

The triples are made from real text, none of it written here:

  typescript  NEW and OLD are lib/typescript.js of typescript 5.4.5 and 5.3.3 (the real
              pair of bench/realpair.py); MERGE is OLD with 200 local edits, spread
              evenly over it, taken from typescript 5.2.2: every ninth or so of the
              blocks in which 5.2.2 differs from OLD, put into OLD as 5.2.2 has it.
  typescript clean  the same, with only those of the 5.2.2 blocks that lie at least three
              lines away from every change of NEW, so that both tools merge it cleanly.
  log         1,000,000 lines of the Debian change logs under /usr/share/doc (each file
              once) as OLD; NEW is OLD grown by 50,000 later log lines at its end, with
              20 blocks of 1 to 5 lines replaced by other later lines (the release);
              MERGE is OLD with 200 such blocks of its own (the local edits).
  log rewritten  the same with 2,000 replaced blocks in NEW: 60,000 changed lines
              spread over the whole file, which make the exact alignment's band wide.

For each triple it prints the median wall time of both tools, taking turns, their peak
memory (/usr/bin/time -v), the number of conflict blocks each writes, whether the two
texts are the same and, when they differ, whether they differ only in conflict blocks
(both alignments are shortest, but two shortest ones may place a change differently).
Targets: at most 1.5 times git merge-file's time and 2 times its peak memory.

    run.py [--dirsift PATH] [--repeat N] [--only NAME...] [--keep FOLDER]

--keep writes the triples into FOLDER and leaves them there.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "linediff"))
from realpair import typescript_pair, typescript_release  # noqa: E402
from run import peak_mib, wall_times  # noqa: E402
from shapes import change_logs, file_lines, write  # noqa: E402

LOCAL_EDITS = 200
OTHER_RELEASE = "5.2.2"
LOG_LINES = 1000000
LOG_RELEASE_BLOCKS = {"log": 20, "log rewritten": 2000}
LOG_APPENDED = 50000
CLEAN_MARGIN = 3
TIME_LIMIT = 1.5
PEAK_LIMIT = 2.0
HUNK = re.compile(rb"^(\d+)(?:,(\d+))?([acd])(\d+)(?:,(\d+))?$")


def hunks(old_path, other_path):
    """The blocks where other differs from old: (old first, old end, other first, other end),
    0-based and end-exclusive, from diff's normal output."""
    out = subprocess.run(["diff", old_path, other_path], capture_output=True).stdout
    found = []
    for line in out.splitlines():
        m = HUNK.match(line)
        if not m:
            continue
        a1, a2, kind, b1, b2 = m.groups()
        a1, b1 = int(a1), int(b1)
        a2 = int(a2) if a2 else a1
        b2 = int(b2) if b2 else b1
        # "a" puts lines in after old line a1, "d" takes them out before new line b1.
        old_range = (a1, a1) if kind == b"a" else (a1 - 1, a2)
        other_range = (b1, b1) if kind == b"d" else (b1 - 1, b2)
        found.append(old_range + other_range)
    return found


def apply_blocks(old, other, blocks):
    """old with each block's lines replaced by other's."""
    merged = []
    at = 0
    for o1, o2, t1, t2 in sorted(blocks):
        merged.extend(old[at:o1])
        merged.extend(other[t1:t2])
        at = o2
    merged.extend(old[at:])
    return merged


def spread(items, count):
    step = len(items) / count
    return [items[int(i * step)] for i in range(min(count, len(items)))]


def away_from(blocks, changes, margin):
    """The blocks whose old lines lie at least margin lines from every change."""
    kept = []
    for block in blocks:
        if all(block[0] >= c[1] + margin or block[1] + margin <= c[0] for c in changes):
            kept.append(block)
    return kept


def typescript_triples(folder):
    pair = typescript_pair()
    other_path = typescript_release(OTHER_RELEASE)
    if pair is None or other_path is None:
        return
    new_path, old_path = pair
    old = file_lines(old_path)
    other = file_lines(other_path)
    local = hunks(old_path, other_path)
    merge = os.path.join(folder, "typescript-merge.js")
    write(merge, apply_blocks(old, other, spread(local, LOCAL_EDITS)))
    yield "typescript", new_path, old_path, merge
    release = hunks(old_path, new_path)
    clean = os.path.join(folder, "typescript-clean-merge.js")
    write(clean, apply_blocks(old, other,
                              spread(away_from(local, release, CLEAN_MARGIN), LOCAL_EDITS)))
    yield "typescript clean", new_path, old_path, clean


def edited(lines, source, count, rng):
    """lines with count blocks of 1 to 5 lines, spread at random, replaced by lines of source."""
    places = sorted(rng.sample(range(0, len(lines) - 5), count))
    blocks = []
    taken = 0
    last_end = -1
    for at in places:
        if at <= last_end:
            continue
        length = rng.randint(1, 5)
        blocks.append((at, at + length, taken, taken + rng.randint(1, 5)))
        taken = blocks[-1][3]
        last_end = at + length
    return apply_blocks(lines, source, blocks)


def log_triple(folder):
    logs = change_logs()
    needed = LOG_LINES + LOG_APPENDED + 40000
    if len(logs) < needed:
        print(f"skipping the log triple: {len(logs)} lines of change logs, {needed} needed",
              file=sys.stderr)
        return
    rng = random.Random(2027)
    old = logs[:LOG_LINES]
    later = logs[LOG_LINES:]
    old_path = os.path.join(folder, "log-old.txt")
    merge_path = os.path.join(folder, "log-merge.txt")
    write(old_path, old)
    write(merge_path, edited(old, later[LOG_APPENDED + 20000:], LOCAL_EDITS, rng))
    for name, blocks in LOG_RELEASE_BLOCKS.items():
        new_path = os.path.join(folder, f"{name.replace(' ', '-')}-new.txt")
        write(new_path, edited(old, later[LOG_APPENDED:], blocks, rng) + later[:LOG_APPENDED])
        yield name, new_path, old_path, merge_path


def wall_times_quiet(tools, repeat):
    """wall_times, with the conflict counts that both tools say kept off the terminal."""
    return wall_times({tool: ["sh", "-c", 'exec "$@" 2>/dev/null', "sh"] + command
                       for tool, command in tools.items()}, repeat)


def conflicts(text):
    return len(re.findall(rb"^<<<<<<< ", text, re.M))


def outside_conflicts(text):
    return re.sub(rb"^<<<<<<< .*?^>>>>>>> [^\n]*\n", b"", text, flags=re.M | re.S)


def measure(binary, name, new, old, merge, repeat):
    labels = ["-L", "new", "-L", "old", "-L", "merge"]
    ours = [binary, "--merge3", new, old, merge] + labels
    git = ["git", "merge-file", "-p", "--diff3", "-L", "merge", "-L", "old", "-L", "new",
           merge, old, new]
    ours_text = subprocess.run(ours, capture_output=True).stdout
    git_text = subprocess.run(git, capture_output=True).stdout
    times = wall_times_quiet({"dirsift": ours, "git": git}, repeat)
    peaks = {"dirsift": peak_mib(ours), "git": peak_mib(git)}
    same = ours_text == git_text
    print(f"{name}: {sum(1 for _ in open(old, 'rb')):,} old lines")
    print(f"  time   dirsift {times['dirsift']:.3f} s   git merge-file {times['git']:.3f} s   "
          f"ratio {times['dirsift'] / times['git']:.2f} (target <= {TIME_LIMIT})")
    print(f"  peak   dirsift {peaks['dirsift']:.1f} MiB   git merge-file {peaks['git']:.1f} MiB   "
          f"ratio {peaks['dirsift'] / peaks['git']:.2f} (target <= {PEAK_LIMIT})")
    print(f"  conflicts  dirsift {conflicts(ours_text)}   git merge-file {conflicts(git_text)}")
    if same:
        print("  texts: the same")
    else:
        outside = outside_conflicts(ours_text) == outside_conflicts(git_text)
        print(f"  texts: differ ({len(ours_text):,} against {len(git_text):,} bytes); "
              f"outside the conflict blocks {'the same' if outside else 'different too'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(REPO, "build", "app", "dirsift"))
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--only", nargs="*", help="the triples of these names")
    parser.add_argument("--keep", help="a folder to write the triples into and keep them")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as temporary:
        folder = args.keep or temporary
        os.makedirs(folder, exist_ok=True)
        for triples in (typescript_triples(folder), log_triple(folder)):
            for name, new, old, merge in triples:
                if args.only and name not in args.only:
                    continue
                measure(args.dirsift, name, new, old, merge, args.repeat)


if __name__ == "__main__":
    main()
