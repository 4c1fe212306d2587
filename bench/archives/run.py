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
import io
import sys
import tarfile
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


def moved_pair(release):
    """The release as OLD, and as NEW with 20 of its lib/*.d.ts moved into moved/ and every
    second one of those edited in its first lines."""
    paths = [os.path.join(DATA, name) for name in ("moved-new.tgz", "moved-old.tgz")]
    if all(os.path.exists(p) for p in paths):
        return paths
    shutil.copy(release, paths[1])
    with tarfile.open(release) as source, tarfile.open(paths[0] + ".part", "w:gz") as out:
        members = source.getmembers()
        moved = sorted(m.name for m in members
                       if m.isfile() and m.name.startswith("package/lib/") and m.name.endswith(".d.ts"))[:20]
        for member in members:
            data = source.extractfile(member).read() if member.isfile() else None
            if member.name in moved:
                number = moved.index(member.name)
                member.name = f"package/moved/{os.path.basename(member.name)}.{number}"
                if number % 2:
                    lines = data.split(b"\n")
                    data = b"\n".join([b"// x " + line for line in lines[:5]] + lines[5:])
                    member.size = len(data)
            out.addfile(member, io.BytesIO(data) if data is not None else None)
    os.replace(paths[0] + ".part", paths[0])
    return paths


def moved_lines(dirsift, new, old):
    text = subprocess.run([dirsift, "--report", "-M", new, old], capture_output=True, text=True).stdout
    return [line for line in text.splitlines() if " → " in line]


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
        moved = moved_pair(pair[0])
        unpacked = [f"{DATA}/unpacked-moved/{side}" for side in ("new", "old")]
        for archive, folder in zip(moved, unpacked):
            os.makedirs(folder, exist_ok=True)
            subprocess.run(["tar", "-xzf", archive, "-C", folder], check=True)
        in_archives = moved_lines(args.dirsift, *moved)
        in_folders = moved_lines(args.dirsift, *(f"{f}/package" for f in unpacked))
        shutil.rmtree(f"{DATA}/unpacked-moved")
        print(f"== moved files: {len(in_archives)} pairs in the archives, the same as in the folders: "
              f"{in_archives == in_folders}")
        print("== --report -M on the archives / --report on them")
        median_ratio(report(moved, "-M"), " ".join(report(moved)[:2]) + f" '{report(moved)[2]}'",
                     args.n)
        print("== --report -M on the archives / tar -xzf both + --report -M")
        median_ratio(report(moved, "-M"), unpack_and_report(args.dirsift, tar, moved, folders, "-M")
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
