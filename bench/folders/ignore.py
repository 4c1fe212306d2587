#!/usr/bin/env python3
"""The folder verdict under the line options: dirsift --report -w against the plain
--report on a pair of text trees, timed in turn (plain, -w, plain, -w, ...), warm.

    ignore.py [--dirsift PATH] [--data DIR] [--runs N] [COUNT]

The pair (COUNT files, 50,000 by default, made under DIR/text-COUNT when missing) has the
shape of generate.py's, its files text: lines of words. In the old tree 1 % of the files
differ: 5 % of those only in white space (a space doubled, a tab for a space, a space at
a line's end), the others as generate.py changes them (half with one byte changed, half
grown or shrunk). Prints the median wall times, the ratio, whether -w lists exactly the
changed files less those that differ only in white space, and whether the target holds:
-w at most 1.3 x the plain report. The exit status is 1 when a check fails.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import generate  # noqa: E402

TARGET = 1.3
WHITE_SPACE_SHARE = 0.05
WORDS = ["alpha", "beta", "gamma", "delta", "return", "int", "value", "= 0;", "{", "}",
         "if", "(x)", "for", "while", "count", "name", "#include", "<stdio.h>", "//", "note"]


class TextBytes:
    """Slices of one block of text lines, starting at a line."""

    def __init__(self, rng):
        lines = []
        size = 0
        while size < 4 * 1024 * 1024:
            line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 10))) + "\n"
            lines.append(line)
            size += len(line)
        self.block = "".join(lines).encode()
        self.rng = rng

    def take(self, size):
        start = self.block.rfind(b"\n", 0, self.rng.randint(0, len(self.block) - size)) + 1
        return self.block[start:start + size]


def white_space_change(data, rng):
    # Only white space: a space doubled, a tab for a space, or a space before a line end.
    spaces = [i for i in range(len(data)) if data[i:i + 1] == b" "]
    if not spaces:
        return data.replace(b"\n", b" \n", 1) if b"\n" in data else data + b" "
    at = rng.choice(spaces)
    kind = rng.randrange(3)
    if kind == 0:
        return data[:at] + b"  " + data[at + 1:]
    if kind == 1:
        return data[:at] + b"\t" + data[at + 1:]
    end = data.find(b"\n", at)
    return data[:end] + b" " + data[end:] if end >= 0 else data + b" "


def make_pair(count, root):
    rng = random.Random(generate.SEED + count + 1)
    text = TextBytes(rng)
    new, old = os.path.join(root, "new"), os.path.join(root, "old")
    shutil.rmtree(root, ignore_errors=True)
    dirs = generate.directories(rng, count)
    for d in dirs:
        os.makedirs(os.path.join(new, d), exist_ok=True)
    files = []
    for i in range(count):
        path = f"{rng.choice(dirs)}f{i:06d}.txt"
        generate.write(os.path.join(new, path), text.take(generate.file_size(rng)))
        files.append(path)
    subprocess.run(["cp", "-a", new, old], check=True)
    rng.shuffle(files)
    changed = files[:count // 100]
    spaced = set(changed[:int(len(changed) * WHITE_SPACE_SHARE)])
    for path in changed:
        target = os.path.join(old, path)
        if path in spaced:
            with open(target, "rb") as f:
                data = f.read()
            generate.write(target, white_space_change(data, rng))
        else:
            generate.change(target, rng, text)
    with open(os.path.join(root, "spaced"), "w") as f:
        f.write("".join(f"/{path}\n" for path in sorted(spaced)))
    for path in files[len(changed):len(changed) + count // 200]:
        os.remove(os.path.join(old, path))
    for i in range(count // 200):
        generate.write(os.path.join(old, f"{rng.choice(dirs)}gone{i:06d}.txt"),
                       text.take(generate.file_size(rng)))


def changed_paths(dirsift, options, root):
    out = subprocess.run([dirsift, "--report", "--name-status", *options,
                          os.path.join(root, "new"), os.path.join(root, "old")],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False).stdout
    return {"/" + line[2:] for line in out.decode("utf-8", "surrogateescape").splitlines()
            if line.startswith("M\t")}


def wall(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/folders"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("count", type=int, nargs="?", default=50000)
    args = parser.parse_args()
    root = os.path.join(args.data, f"text-{args.count}")
    if not os.path.exists(os.path.join(root, "spaced")):
        make_pair(args.count, root)
    with open(os.path.join(root, "spaced")) as f:
        spaced = set(f.read().split())
    os.environ["DIRSIFT_CONFIG_DIR"] = os.path.join(root, "config")
    plain = changed_paths(args.dirsift, [], root)
    ignoring = changed_paths(args.dirsift, ["-w"], root)
    listed_right = ignoring == plain - spaced and spaced <= plain
    trees = [os.path.join(root, "new"), os.path.join(root, "old")]
    times = {"plain": [], "-w": []}
    for _ in range(args.runs + 1):  # the first pair warms the cache and is not counted
        for name, options in (("plain", []), ("-w", ["-w"])):
            times[name].append(wall([args.dirsift, "--report", *options, *trees]))
    medians = {name: statistics.median(values[1:]) for name, values in times.items()}
    ratio = medians["-w"] / medians["plain"]
    print(f"{args.count} files, {len(plain)} changed, {len(spaced)} of them in white space only")
    print(f"--report      {medians['plain']:.3f} s")
    print(f"--report -w   {medians['-w']:.3f} s   ({ratio:.2f} x)")
    print(f"-w lists the changed files less the white-space ones: {'yes' if listed_right else 'NO'}")
    holds = ratio <= TARGET
    print(f"target -w <= {TARGET} x plain: {'holds' if holds else 'FAILS'}")
    return 0 if holds and listed_right else 1


if __name__ == "__main__":
    sys.exit(main())
