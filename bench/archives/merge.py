#!/usr/bin/env python3
"""dirsift --merge-tree with two archives against the user's way without it.

The releases of run.py (typescript 5.4.5 and 5.3.3 as .tgz, skipped offline) and a merge
tree: 5.3.3 unpacked, with a local line at the top of five files the release changed.
`dirsift --merge-tree NEW.tgz OLD.tgz MERGE` against `tar -xzf` of both and then
`--merge-tree` on the folders; both start from a fresh copy of the merge tree, with a
trash of their own. The merge trees they leave are compared. Times are farm-bench's
paired medians.

    python3 bench/archives/merge.py [--dirsift PATH] [-n RUNS]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tarfile

from run import DATA, ROOT, median_ratio, releases

LOCAL_EDITS = 5


def merge_tree(pair):
    """5.3.3 unpacked with a local line in LOCAL_EDITS changed .d.ts files."""
    work = os.path.join(DATA, "merge-work")
    shutil.rmtree(work, ignore_errors=True)
    for name, archive in zip(("new", "old"), pair):
        with tarfile.open(archive) as tar:
            tar.extractall(os.path.join(work, name), filter="data")
    pristine = os.path.join(work, "pristine")
    shutil.copytree(os.path.join(work, "old", "package"), pristine)
    edited = 0
    for folder, _, files in sorted(os.walk(pristine)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, pristine)
            newer = os.path.join(work, "new", "package", rel)
            if edited < LOCAL_EDITS and name.endswith(".d.ts") and os.path.exists(newer) and \
                    open(newer, "rb").read() != open(path, "rb").read():
                text = open(path, "rb").read()
                open(path, "wb").write(b"// local edit\n" + text)
                edited += 1
    shutil.rmtree(os.path.join(work, "new"))
    shutil.rmtree(os.path.join(work, "old"))
    return work


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("-n", type=int, default=9)
    args = parser.parse_args()
    pair = releases()
    if not pair:
        return
    work = merge_tree(pair)
    os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
    a = ["sh", "-c", f"cd {work} && rm -rf A && cp -a pristine A && "
                     f"exec {args.dirsift} --merge-tree {pair[0]} {pair[1]} A >/dev/null 2>&1"]
    b = (f"sh -c 'cd {work} && rm -rf B N O && cp -a pristine B && mkdir N O && "
         f"tar -xzf {pair[0]} -C N && tar -xzf {pair[1]} -C O && "
         f"exec {args.dirsift} --merge-tree N/package O/package B >/dev/null 2>&1'")
    print("== typescript 5.4.5 into a merge tree of 5.3.3: --merge-tree on the archives / "
          "tar -xzf both + --merge-tree")
    median_ratio(a, b, args.n)
    same = subprocess.run(["diff", "-r", os.path.join(work, "A"), os.path.join(work, "B")],
                          capture_output=True).returncode == 0
    print("the merge trees are " + ("the same" if same else "DIFFERENT"))
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
