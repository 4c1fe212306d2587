#!/usr/bin/env python3
"""Tree merge: dirsift --merge-tree NEW OLD MERGE against cp -a of the changed files plus
git merge-file over the files both changed.

On the text pair of 50,000 files (bench/folders/generate.py --text, under DATA, default
bench/data/folders/COUNT-text) it makes, once, a merge tree: a copy of OLD holding 1 %
local edits (a line put in at the start of a file), half of them in files the release
changed, so that those are merged line by line. Each run takes a fresh copy of that merge
tree and an empty trash (not timed), then either

  dirsift   dirsift --merge-tree --no-patterns NEW OLD MERGE (the comparison included;
            the trash in a folder of its own on the same file system)
  cp+git    one cp -a --parents of every changed and added file whose merge file is the
            old one or missing, then git merge-file MERGE/F OLD/F NEW/F for each file
            both changed, one process each: what a script that knew the lists would do

taking turns (the file systems synced after each copy), and prints the median wall times, their ratio, what dirsift did and whether
both left the same merge tree on the files they share. Target: at most 2 x cp+git.

    tree.py [--dirsift PATH] [--data DIR] [--runs N] [COUNT]
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GENERATE = os.path.join(ROOT, "bench/folders/generate.py")
TARGET = 2.0
SEED = 20270104
LOCAL_EDIT = b"a local edit\n"


def listed(dirsift, new, old, merge, env):
    """Each entry of the comparison with the merge tree: (kind, path, merge state)."""
    out = subprocess.run([dirsift, "--report", "--no-patterns", "--format=json",
                          "--merge=" + merge, new, old], stdout=subprocess.PIPE, env=env,
                         check=False).stdout
    return [(e["kind"], e["path"], e["merge"]) for e in json.loads(out)["entries"]]


def all_files(root):
    files = []
    for folder, _, names in os.walk(root):
        files.extend(os.path.join(folder, name)[len(root):] for name in names)
    return files


def make_base(dirsift, new, old, base, env):
    """OLD with 1 % of its files edited locally, half of them files the release changed."""
    partial = base + ".partial"
    subprocess.run(["rm", "-rf", partial], check=True)
    subprocess.run(["cp", "-a", old, partial], check=True)
    rng = random.Random(SEED)
    changed = [p for kind, p, _ in listed(dirsift, new, old, partial, env) if kind == "changed"]
    files = all_files(old)
    edits = len(files) // 100
    chosen = set(rng.sample(changed, min(len(changed), edits // 2)))
    while len(chosen) < edits:
        chosen.add(rng.choice(files))
    for path in chosen:
        with open(partial + path, "rb") as f:
            data = f.read()
        with open(partial + path, "wb") as f:
            f.write(LOCAL_EDIT + data)
    os.rename(partial, base)


def baseline_script(entries, new, old, merge, path):
    """The cp+git work as one shell script."""
    copies = [p[1:] for kind, p, state in entries
              if kind in ("changed", "added") and state in ("untouched", "missing")]
    both = [p for kind, p, state in entries if kind == "changed" and state == "both"]
    with open(path, "w") as script:
        script.write("cd '%s' || exit 2\n" % new)
        script.write("cp -a --parents -t '%s' \\\n" % merge)
        script.write(" \\\n".join("  '%s'" % p for p in copies) + "\n")
        for p in both:
            script.write("git merge-file '%s%s' '%s%s' '%s%s' || true\n"
                         % (merge, p, old, p, new, p))
    return len(copies), len(both)


def fresh(base, merge, trash):
    subprocess.run(["rm", "-rf", merge, trash], check=True)
    subprocess.run(["cp", "-a", base, merge], check=True)
    os.makedirs(trash)
    # The copy's own writes are on the disk before the timing: neither tool pays for them.
    subprocess.run(["sync"], check=True)


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                   check=False)
    return time.perf_counter() - start


def tree_bytes(root, paths):
    out = {}
    for p in paths:
        try:
            with open(root + p, "rb") as f:
                out[p] = f.read()
        except OSError:
            out[p] = None
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=None)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("count", nargs="?", type=int, default=50000)
    args = parser.parse_args()
    pair = args.data or os.path.join(ROOT, "bench/data/folders", f"{args.count}-text")
    if not os.path.isdir(os.path.join(pair, "new")):
        subprocess.run([sys.executable, GENERATE, "--text", str(args.count), pair], check=True)
    new, old = os.path.join(pair, "new"), os.path.join(pair, "old")
    base, merge = os.path.join(pair, "merge-base"), os.path.join(pair, "merge-run")
    trash = os.path.join(pair, "trash-run")
    env = dict(os.environ, XDG_DATA_HOME=trash, DIRSIFT_CONFIG_DIR=os.path.join(pair, "config"))
    if not os.path.isdir(base):
        make_base(args.dirsift, new, old, base, env)
    entries = listed(args.dirsift, new, old, base, env)
    script = os.path.join(pair, "cp-git.sh")
    copies, both = baseline_script(entries, new, old, merge, script)
    print(f"{len(entries)} files listed: {copies} to copy, {both} both changed")
    forms = {
        "dirsift": [args.dirsift, "--merge-tree", "--no-patterns", new, old, merge],
        "cp+git": ["sh", script],
    }
    fresh(base, merge, trash)
    subprocess.run(forms["dirsift"], stdout=subprocess.DEVNULL, env=env, check=False)  # warm
    times = {form: [] for form in forms}
    results = {}
    for _ in range(args.runs):
        for form, command in forms.items():
            fresh(base, merge, trash)
            times[form].append(timed(command, env))
            results[form] = tree_bytes(merge, [p for _, p, _ in entries])
    fresh(base, merge, trash)
    out = subprocess.run(forms["dirsift"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         env=env, check=False)
    print(out.stderr.decode().strip().splitlines()[-1])
    shared = [p for p in results["cp+git"] if results["cp+git"][p] is not None
              and results["dirsift"].get(p) is not None]
    differ = [p for p in shared if results["cp+git"][p] != results["dirsift"][p]]
    medians = {form: statistics.median(values) for form, values in times.items()}
    for form, seconds in medians.items():
        print(f"{form:8} {seconds * 1000:8.1f} ms")
    ratio = medians["dirsift"] / medians["cp+git"]
    print(f"files both wrote that differ: {len(differ)} of {len(shared)}")
    print(f"dirsift / cp+git: {ratio:.2f} (target at most {TARGET})"
          f"{'' if ratio <= TARGET else '  MISSED'}")
    subprocess.run(["rm", "-rf", merge, trash], check=True)
    return 1 if ratio > TARGET else 0


if __name__ == "__main__":
    sys.exit(main())
