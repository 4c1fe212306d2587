#!/usr/bin/env python3
"""dirsift --report on two archives against the user's way without it.

Two real releases as .tgz (npm pack typescript 5.4.5 and 5.3.3, skipped with a message
offline): `dirsift --report A.tgz B.tgz` against `tar -xzf` of both and then `--report` on
the folders, and against `tar -xzf` of both alone. Target: at most 0.7 x the unpack and
compare. Then a zip pair of 20,000 members (1 % changed), against `unzip` of both and
`--report`. The tree patch the same way: `--report -u -N` on the archives against
unpacking both and `--report -u -N` on the folders. Times are farm-bench's paired medians.

    python3 bench/archives/run.py [--dirsift PATH] [-n RUNS]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "bench", "data", "archives")
VERSIONS = ("5.4.5", "5.3.3")
ZIP_MEMBERS = 20000


def releases():
    paths = [os.path.join(DATA, f"typescript-{v}.tgz") for v in VERSIONS]
    missing = [v for v, p in zip(VERSIONS, paths) if not os.path.exists(p)]
    if missing:
        os.makedirs(DATA, exist_ok=True)
        try:
            subprocess.run(["npm", "pack", "--silent"] + [f"typescript@{v}" for v in missing],
                           cwd=DATA, capture_output=True, timeout=300, check=True)
        except (OSError, subprocess.SubprocessError) as error:
            print(f"skipping the releases: npm pack cannot fetch them ({error})", file=sys.stderr)
            return None
    return paths


def zip_pair():
    paths = [os.path.join(DATA, name) for name in ("new.zip", "old.zip")]
    if all(os.path.exists(p) for p in paths):
        return paths
    rng = random.Random(7)
    contents = {f"app/m{i // 200:03d}/f{i:05d}.js":
                "".join(f"line {rng.random()}\n" for _ in range(20)) for i in range(ZIP_MEMBERS)}
    changed = set(rng.sample(sorted(contents), ZIP_MEMBERS // 100))
    for path, side in zip(paths, ("new", "old")):
        with zipfile.ZipFile(path + ".part", "w", zipfile.ZIP_DEFLATED) as out:
            for name, text in contents.items():
                out.writestr(name, text + ("edited\n" if side == "new" and name in changed else ""))
        os.replace(path + ".part", path)
    return paths


def median_ratio(a, b, runs):
    """farm-bench's median paired ratio A/B and the medians of both."""
    done = subprocess.run(["farm-bench", "-n", str(runs), "--timeout", "600", "--vs", b, "--"] + a,
                          capture_output=True, text=True)
    text = done.stdout + done.stderr
    print(text.strip())
    found = re.search(r"ratio[^\n]*?median\s*([0-9.]+)", text) or re.search(r"([0-9.]+)\s*x", text)
    return found.group(1) if found else "?"


def unpack_and_report(dirsift, tool, archives, folders, options=""):
    unpack = " && ".join(f"mkdir -p {f} && {tool(a, f)}" for a, f in zip(archives, folders))
    return (f"sh -c 'rm -rf {DATA}/unpacked && {unpack} && "
            f"{dirsift} --report {options} {folders[0]}/{{sub}} {folders[1]}/{{sub}} >/dev/null; "
            f"rm -rf {DATA}/unpacked'")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build", "app", "dirsift"))
    parser.add_argument("-n", type=int, default=9)
    args = parser.parse_args()
    folders = [f"{DATA}/unpacked/new", f"{DATA}/unpacked/old"]
    tar = lambda archive, folder: f"tar -xzf {archive} -C {folder}"
    unzip = lambda archive, folder: f"unzip -q {archive} -d {folder}"
    report = lambda pair, options="": ["sh", "-c",
                                       f"exec {args.dirsift} --report {options} {pair[0]} {pair[1]} >/dev/null"]
    pair = releases()
    if pair:
        print("== typescript 5.4.5 / 5.3.3 .tgz: --report on the archives / tar -xzf both + --report")
        median_ratio(report(pair), unpack_and_report(args.dirsift, tar, pair, folders)
                     .replace("{sub}", "package"), args.n)
        print("== --report on the archives / tar -xzf both alone")
        untar = " && ".join(f"mkdir -p {f} && {tar(a, f)}" for a, f in zip(pair, folders))
        median_ratio(report(pair), f"sh -c 'rm -rf {DATA}/unpacked && {untar}; rm -rf {DATA}/unpacked'",
                     args.n)
        print("== the tree patch: --report -u -N on the archives / tar -xzf both + --report -u -N")
        median_ratio(report(pair, "-u -N"), unpack_and_report(args.dirsift, tar, pair, folders, "-u -N")
                     .replace("{sub}", "package"), args.n)
    zips = zip_pair()
    print(f"== zip pair of {ZIP_MEMBERS} members: --report / unzip both + --report")
    median_ratio(report(zips), unpack_and_report(args.dirsift, unzip, zips, folders)
                 .replace("{sub}", "app"), args.n)
    print(f"== the tree patch of the zip pair: --report -u -N / unzip both + --report -u -N")
    median_ratio(report(zips, "-u -N"), unpack_and_report(args.dirsift, unzip, zips, folders, "-u -N")
                 .replace("{sub}", "app"), args.n)
    shutil.rmtree(f"{DATA}/unpacked", ignore_errors=True)


if __name__ == "__main__":
    main()
