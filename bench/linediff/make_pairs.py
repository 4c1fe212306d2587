#!/usr/bin/env python3
"""Writes the file pairs of the line difference benchmark.

Each pair is OUT/<name>/old and OUT/<name>/new: source-like text of 1,000 to
200,000 lines, with 0.1 %, 1 % or 10 % of the lines changed, inserted or deleted
at random places, and one pair where half of the file was deleted. With --large,
only the pair of 1,000,000 lines with 5 % changed.

    make_pairs.py [--large] OUT
"""
import os
import random
import sys

SIZES = [1000, 10000, 100000, 200000]
RATES = [0.001, 0.01, 0.1]
TYPES = ["int", "size_t", "bool", "auto", "double", "std::string"]
WORDS = ["count", "index", "buffer", "path", "name", "value", "result", "node",
         "entry", "offset", "length", "state", "file", "line", "item", "total"]


def source_line(rng):
    """One line of C-like source: statements, calls, braces, comments, blank lines."""
    indent = "    " * rng.randint(0, 3)
    kind = rng.random()
    a, b = rng.choice(WORDS), rng.choice(WORDS)
    n = rng.randint(0, 9999)
    if kind < 0.10:
        return ""
    if kind < 0.20:
        return indent + "}"
    if kind < 0.35:
        return f"{indent}{rng.choice(TYPES)} {a}{n % 100} = {b}.size() + {n};"
    if kind < 0.50:
        return f"{indent}if ({a} != {b} && {a}{n % 50} < {n}) {{"
    if kind < 0.65:
        return f"{indent}{a}_{b}({a}, {n});"
    if kind < 0.75:
        return f"{indent}// {a} keeps the {b} of line {n}"
    if kind < 0.85:
        return f"{indent}return {a} + {b}{n % 10};"
    return f"{indent}for (size_t {a[0]} = 0; {a[0]} < {b}.size(); ++{a[0]}) {{  // {n}"


def edited(lines, rate, rng):
    """A copy with about rate * len(lines) lines changed, inserted or deleted."""
    result = list(lines)
    edits = max(1, round(len(lines) * rate))
    for _ in range(edits):
        at = rng.randrange(len(result) + 1)
        kind = rng.randrange(3)
        if kind == 0 and at < len(result):
            result[at] = source_line(rng) + " // changed"
        elif kind == 1 or at >= len(result):
            result.insert(at, source_line(rng) + " // inserted")
        else:
            del result[at]
    return result


def edited_in_one_pass(lines, rate, rng):
    """As edited(), for long files: the edits at sorted places, applied in one pass."""
    edits = sorted(rng.randrange(len(lines) + 1) for _ in range(max(1, round(len(lines) * rate))))
    result = []
    taken = 0
    for at in edits:
        if at < taken:
            continue
        result.extend(lines[taken:at])
        taken = at
        kind = rng.randrange(3)
        if kind == 0 and at < len(lines):
            result.append(source_line(rng) + " // changed")
            taken += 1
        elif kind == 1 or at >= len(lines):
            result.append(source_line(rng) + " // inserted")
        else:
            taken += 1
    result.extend(lines[taken:])
    return result


LARGE_SIZE = 1000000
LARGE_RATE = 0.05


def write_large_pair(out):
    rng = random.Random(2027)
    old = [source_line(rng) for _ in range(LARGE_SIZE)]
    write_pair(out, f"{LARGE_SIZE}-{LARGE_RATE * 100:g}pct", old,
               edited_in_one_pass(old, LARGE_RATE, rng))


def write_pair(out, name, old, new):
    folder = os.path.join(out, name)
    os.makedirs(folder, exist_ok=True)
    for side, lines in (("old", old), ("new", new)):
        with open(os.path.join(folder, side), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def pairs():
    """(name, old, new) of every pair, always the same ones."""
    rng = random.Random(2026)
    for size in SIZES:
        old = [source_line(rng) for _ in range(size)]
        for rate in RATES:
            yield f"{size}-{rate * 100:g}pct", old, edited(old, rate, rng)
    old = [source_line(rng) for _ in range(100000)]
    yield "100000-half-deleted", old, old[:25000] + old[75000:]


def main():
    args = sys.argv[1:]
    if args[:1] == ["--large"]:
        if len(args) != 2:
            sys.exit(__doc__)
        write_large_pair(args[1])
        return
    if len(args) != 1:
        sys.exit(__doc__)
    for name, old, new in pairs():
        write_pair(args[0], name, old, new)


if __name__ == "__main__":
    main()
