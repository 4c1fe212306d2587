#!/usr/bin/env python3
"""Generates a pair of directory trees, NEW and OLD, for the folder comparison benchmark.

The new tree holds COUNT files in nested directories. The old tree is a copy in which
1 % of the files are changed (half of them keep their size, with one byte changed at a
random place; half grow or shrink), 0.5 % are missing (added in the new tree) and 0.5 %
more exist only there (deleted in the new tree). File sizes run from 0 bytes to 1 MiB:
mostly small files with a long tail (about 8 KiB on average, so 200,000 files make
about 1.6 GB per tree).

    generate.py COUNT DIRECTORY     makes DIRECTORY/new and DIRECTORY/old
    generate.py --text COUNT DIR    the same with text files (lines of words), which a
                                    three-way merge can merge line by line
"""
import os
import random
import shutil
import subprocess
import sys

FILES_PER_DIRECTORY = 20
SEED = 20261222


def file_size(rng):
    # (share, smallest, largest): the tail of large files keeps the total reasonable.
    roll = rng.random()
    if roll < 0.80:
        return rng.randint(0, 4096)
    if roll < 0.98:
        return rng.randint(4097, 32 * 1024)
    if roll < 0.999:
        return rng.randint(32 * 1024 + 1, 256 * 1024)
    return rng.randint(256 * 1024 + 1, 1024 * 1024)


def directories(rng, count):
    # Each new directory hangs below a random earlier one: a tree a few levels deep.
    dirs = [""]
    for i in range(1, max(1, count // FILES_PER_DIRECTORY)):
        parent = rng.choice(dirs)
        dirs.append(f"{parent}d{i:05d}/")
    return dirs


WORDS = ("alpha beta gamma delta merge tree file line change release local edit "
         "value index count path node table list item state return const void").split()


def text_block(rng, size):
    """Lines of words, about 60 bytes each, up to size bytes."""
    lines = []
    total = 0
    while total < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14))) + "\n"
        lines.append(line)
        total += len(line)
    return "".join(lines).encode()[:size]


class Bytes:
    """Slices of one random block, so that writing does not wait for random numbers."""

    def __init__(self, rng, text=False):
        size = 4 * 1024 * 1024
        self.block = text_block(rng, size) if text else rng.randbytes(size)
        self.rng = rng

    def take(self, size):
        start = self.rng.randint(0, len(self.block) - size)
        return self.block[start:start + size]


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def change(path, rng, data_source):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if rng.random() < 0.5 and data:
        at = rng.randrange(len(data))
        data[at] = (data[at] + 1) % 256
    else:
        data = data[: rng.randint(0, len(data) - 1)] if data and rng.random() < 0.5 \
            else data + data_source.take(rng.randint(1, 4096))
    write(path, bytes(data))


def main():
    args = sys.argv[1:]
    text = args[:1] == ["--text"]
    args = args[1:] if text else args
    if len(args) != 2:
        sys.exit(__doc__)
    count = int(args[0])
    root = args[1]
    rng = random.Random(SEED + count)
    data = Bytes(rng, text)
    new, old = os.path.join(root, "new"), os.path.join(root, "old")
    for tree in (new, old):
        shutil.rmtree(tree, ignore_errors=True)
    dirs = directories(rng, count)
    for d in dirs:
        os.makedirs(os.path.join(new, d), exist_ok=True)
    files = []
    total = 0
    for i in range(count):
        path = f"{rng.choice(dirs)}f{i:06d}.dat"
        size = file_size(rng)
        total += size
        write(os.path.join(new, path), data.take(size))
        files.append(path)
    subprocess.run(["cp", "-a", new, old], check=True)
    rng.shuffle(files)
    changed = count // 100
    added = count // 200
    for path in files[:changed]:
        change(os.path.join(old, path), rng, data)
    for path in files[changed:changed + added]:
        os.remove(os.path.join(old, path))
    for i in range(count // 200):
        write(os.path.join(old, f"{rng.choice(dirs)}gone{i:06d}.dat"), data.take(file_size(rng)))
    print(f"{root}: {count} files in {len(dirs)} directories, {total / 1e6:.0f} MB per tree; "
          f"{changed} changed, {added} added, {count // 200} deleted")


if __name__ == "__main__":
    main()
