#!/usr/bin/env python3
"""Moved files benchmark: dirsift --report -M against the plain report and against git.

1. A generated pair of 50,000 text files (under DIR, default bench/data/renames) in which,
   beside 1 % changed, 0.5 % added and 0.5 % deleted files, 1 % of the files are moved:
   half of them as they are, half with 10 % of their lines replaced. It prints the median
   wall time of `dirsift --report -M` and of `dirsift --report` (taking turns, warm) and
   checks the target: -M at most 1.2 x the plain report.
2. Real release trees fetched with `npm pack` (skipped with a message offline): the same
   package two versions apart. For each it sets `dirsift --report -M` against
   `git diff --no-index -M --name-status` (with a rename limit that lets git look at
   every pair), time and pairs found.
3. Agreement, on the generated pair and on the real ones: at -M100% the same pairs as git;
   at -M50% at least 95 % of git's pairs. Where the pairs differ, the first few are
   printed with both tools' similarity: git counts the bytes of its chunks, dirsift the
   lines in common in order.

    renames.py [--dirsift PATH] [--data DIR] [--runs N] [--count N]
"""
import argparse
import contextlib
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tarfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

TIME_TARGET = 1.2
AGREEMENT_TARGET = 0.95
SEED = 20270104
# Package, new version, old version: releases that moved many files.
REAL_PAIRS = [("typescript", "5.0.4", "4.9.5"), ("rxjs", "7.0.0", "6.6.7"),
              ("date-fns", "3.0.0", "2.30.0")]
# Enough for git to look at every pair of the real trees (its default gives up at 1,000).
GIT = ["git", "-c", "diff.renameLimit=1000000", "diff", "--no-index", "--name-status", "-z"]


# --- the generated pair ---------------------------------------------------------------

WORDS = [f"w{i}" for i in range(3000)]
COMMON_LINES = ["", "}", "  return result;", "{", "// ---"]


def text_line(rng):
    if rng.random() < 0.15:
        return rng.choice(COMMON_LINES)
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 10)))


def text(rng, size):
    lines = []
    total = 0
    while total < size:
        line = text_line(rng)
        lines.append(line)
        total += len(line) + 1
    return lines


def file_size(rng):
    roll = rng.random()
    if roll < 0.80:
        return rng.randint(1, 4096)
    if roll < 0.98:
        return rng.randint(4097, 32 * 1024)
    return rng.randint(32 * 1024 + 1, 256 * 1024)


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def generate(count, root):
    rng = random.Random(SEED + count)
    new, old = os.path.join(root, "new"), os.path.join(root, "old")
    for tree in (new, old):
        shutil.rmtree(tree, ignore_errors=True)
    dirs = [""]
    for i in range(1, count // 20):
        dirs.append(f"{rng.choice(dirs)}d{i:05d}/")
    files = {}
    for i in range(count):
        path = f"{rng.choice(dirs)}f{i:06d}.txt"
        files[path] = text(rng, file_size(rng))
        write(os.path.join(new, path), files[path])
    subprocess.run(["cp", "-a", new, old], check=True)
    paths = sorted(files)
    rng.shuffle(paths)
    changed, added, moved = count // 100, count // 200, count // 100
    for path in paths[:changed]:
        lines = list(files[path])
        lines[rng.randrange(len(lines))] = text_line(rng) + " changed"
        write(os.path.join(old, path), lines)
    for path in paths[changed:changed + added]:
        os.remove(os.path.join(old, path))
    for i in range(count // 200):
        write(os.path.join(old, f"{rng.choice(dirs)}gone{i:06d}.txt"), text(rng, file_size(rng)))
    # Moved: the old tree keeps the file at its old path, the new tree has it elsewhere,
    # half of them with 10 % of the lines replaced.
    for n, path in enumerate(paths[changed + added:changed + added + moved]):
        lines = list(files[path])
        if n % 2:
            for at in rng.sample(range(len(lines)), max(1, len(lines) // 10)):
                lines[at] = text_line(rng) + " edited"
        os.remove(os.path.join(new, path))
        write(os.path.join(new, f"{rng.choice(dirs)}moved{n:05d}.txt"), lines)
    print(f"{root}: {count} files; {changed} changed, {added} added, {count // 200} deleted, "
          f"{moved} moved ({moved // 2} edited)")


# --- fetching the real trees ------------------------------------------------------------

def npm_tree(data, package, version):
    target = os.path.join(data, f"{package}-{version}")
    if os.path.isdir(os.path.join(target, "package")):
        return os.path.join(target, "package")
    os.makedirs(data, exist_ok=True)
    packed = subprocess.run(["npm", "pack", "--silent", f"{package}@{version}"], cwd=data,
                            capture_output=True, text=True, timeout=300, check=True)
    archive = os.path.join(data, packed.stdout.strip().splitlines()[-1])
    with tarfile.open(archive) as tar:
        tar.extractall(target + ".part", filter="data")
    os.replace(target + ".part", target)
    os.remove(archive)
    return os.path.join(target, "package")


# --- the pairs each tool finds ------------------------------------------------------------

def dirsift_pairs(binary, new, old, similarity):
    out = subprocess.run([binary, "--report", f"-M{similarity}", "--format=json", new, old],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False).stdout
    entries = json.loads(out)["entries"]
    return {(e["from"], e["path"]): e["similarity"] for e in entries if e["kind"] == "moved"}


def git_pairs(new, old, similarity):
    out = subprocess.run(GIT + [f"-M{similarity}%", old, new], stdout=subprocess.PIPE,
                         check=False).stdout.split(b"\0")
    pairs = {}
    i = 0
    while i + 1 < len(out):
        status = out[i].decode()
        if status.startswith(("R", "C")):
            source, target = out[i + 1].decode(errors="surrogateescape"), \
                out[i + 2].decode(errors="surrogateescape")
            pairs[(source[len(old):], target[len(new):])] = int(status[1:])
            i += 3
        else:
            i += 2
    return pairs


def same_bytes(first, second):
    with open(first, "rb") as a, open(second, "rb") as b:
        return a.read() == b.read()


def agreement(binary, new, old):
    """Prints how the pairs of the two tools compare; false when a target is missed."""
    ok = True
    for similarity in (100, 50):
        ours = dirsift_pairs(binary, new, old, similarity)
        theirs = git_pairs(new, old, similarity)
        shared = set(ours) & set(theirs)
        share = len(shared) / len(theirs) if theirs else 1.0
        git_only = sorted(set(theirs) - set(ours))
        ours_from = {source for source, _ in ours}
        elsewhere = sum(1 for source, _ in git_only if source in ours_from)
        if similarity == 100:
            # Among several files of equal bytes the two may pick another one of them: the
            # same old files paired, each with a new file of the same bytes as git's.
            ours_to = {source: target for source, target in ours}
            theirs_to = {source: target for source, target in theirs}
            same_files = (ours_to.keys() == theirs_to.keys() and
                          all(same_bytes(new + ours_to[s], new + theirs_to[s]) for s in ours_to))
            hit = set(ours) == set(theirs) or same_files
            verdict = ("same pairs" if set(ours) == set(theirs) else
                       "the same old files paired, with other new files of equal bytes"
                       if hit else
                       "DIFFERENT PAIRS")
        else:
            hit = share >= AGREEMENT_TARGET
            verdict = (f"{share:.1%} of git's pairs (target {AGREEMENT_TARGET:.0%}); of the "
                       f"{len(git_only)} git pairs not ours, {elsewhere} have their old file "
                       f"paired by dirsift with another new file")
        ok &= hit
        print(f"  -M{similarity:<3} dirsift {len(ours):5} pairs, git {len(theirs):5}, "
              f"both {len(shared):5}: {verdict}{'' if hit else '  MISSED'}")
        for pair in git_only[:4]:
            print(f"      git only     {pair[0]} -> {pair[1]} (git {theirs[pair]} %)")
        for pair in sorted(set(ours) - set(theirs))[:2]:
            print(f"      dirsift only {pair[0]} -> {pair[1]} (dirsift {ours[pair]} %)")
    return ok


def paired_times(first, second, runs):
    """Median wall times of two commands taking turns, and the median of the ratios of
    each turn's pair, which the machine's drift moves least."""
    times = ([], [])
    for _ in range(runs):
        for command, kept in ((first, times[0]), (second, times[1])):
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
            kept.append(time.perf_counter() - start)
    ratios = [a / b for a, b in zip(*times)]
    return statistics.median(times[0]), statistics.median(times[1]), statistics.median(ratios)


@contextlib.contextmanager
def quiet_children():
    """The tools' standard error (dirsift names every one-sided folder there) goes nowhere."""
    saved = os.dup(2)
    with open(os.devnull, "w") as null:
        os.dup2(null.fileno(), 2)
    try:
        yield
    finally:
        os.dup2(saved, 2)
        os.close(saved)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/renames"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--count", type=int, default=50000)
    args = parser.parse_args()
    ok = True

    pair = os.path.join(args.data, str(args.count))
    if not os.path.isdir(os.path.join(pair, "new")):
        generate(args.count, pair)
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    plain = [args.dirsift, "--report", new, old]
    subprocess.run(plain, stdout=subprocess.DEVNULL, check=False)  # warm the caches
    with quiet_children():
        moves, alone, ratio = paired_times([args.dirsift, "--report", "-M", new, old], plain,
                                           args.runs)
    ok &= ratio <= TIME_TARGET
    print(f"generated pair of {args.count} files: --report -M {moves * 1000:.0f} ms, "
          f"--report {alone * 1000:.0f} ms, paired ratio {ratio:.3f} "
          f"(target at most {TIME_TARGET}){'' if ratio <= TIME_TARGET else '  MISSED'}")
    ok &= agreement(args.dirsift, new, old)

    for package, newer, older in REAL_PAIRS:
        try:
            new = npm_tree(os.path.join(args.data, "npm"), package, newer)
            old = npm_tree(os.path.join(args.data, "npm"), package, older)
        except (OSError, subprocess.SubprocessError, tarfile.TarError) as error:
            print(f"skipping {package}: cannot fetch it with npm pack ({error})", file=sys.stderr)
            continue
        git = GIT + ["-M", old, new]
        with quiet_children():
            subprocess.run(git, stdout=subprocess.DEVNULL, check=False)
            ours, theirs, ratio = paired_times([args.dirsift, "--report", "-M", new, old], git,
                                               args.runs)
        print(f"{package} {newer} against {older}: dirsift --report -M {ours * 1000:.0f} ms, "
              f"git diff -M --name-status {theirs * 1000:.0f} ms, paired ratio {ratio:.2f}")
        ok &= agreement(args.dirsift, new, old)
    return 0 if ok else 1


if __name__ == "__main__":
    start = time.perf_counter()
    status = main()
    print(f"({time.perf_counter() - start:.0f} s)")
    sys.exit(status)
