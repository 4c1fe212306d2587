#!/usr/bin/env python3
"""How fast a long run ends: dirsift --quit-when-done on the 200,000-file pair, ended
0.25, 0.5 and 1 s in (a warm run takes about 1.5 s), once by SIGTERM (the quit request, offscreen) and once by a click
on Stop (under an X server given by DISPLAY, clicked with xdotool).

    stop.py [--dirsift PATH] [--data DIR] [--no-click]

Prints how long after the signal, or after the click command started, the process
ended, or that the run had ended before. xdotool waits about 100 ms after its click before it returns, so an end within
that time shows as the click command's own duration.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GENERATE = os.path.join(ROOT, "bench", "folders", "generate.py")
DELAYS = (0.25, 0.5, 1.0)
ENDED_BEFORE = "the run had ended before"
# The Stop button's centre in the main window, in pixels from its top left corner.
STOP_OFFSET = (246, 268)


def start(args, env):
    pair = os.path.join(args.data, "200000")
    if not os.path.isdir(os.path.join(pair, "old")):
        subprocess.run([sys.executable, GENERATE, "200000", pair], check=True)
    command = [args.dirsift, "--quit-when-done", os.path.join(pair, "new"),
               os.path.join(pair, "old")]
    return subprocess.Popen(command, env=env, stderr=subprocess.DEVNULL)


def main_window(env):
    # Without a window manager each top-level window sits where it was placed; the main
    # window is the largest one named DirSift.
    listing = subprocess.run(
        ["sh", "-c", "for w in $(xdotool search --name DirSift); do "
                     "xdotool getwindowgeometry --shell $w; done"],
        env=env, capture_output=True, text=True, check=True).stdout
    windows = [dict(field.split("=") for field in block.split() if "=" in field)
               for block in listing.split("WINDOW=")[1:]]
    return max(windows, key=lambda w: int(w["WIDTH"]) * int(w["HEIGHT"]))


def by_signal(args, env, delay):
    process = start(args, dict(env, QT_QPA_PLATFORM="offscreen"))
    time.sleep(delay)
    if process.poll() is not None:
        return None
    began = time.perf_counter()
    process.send_signal(signal.SIGTERM)
    process.wait()
    return time.perf_counter() - began


def by_click(args, env, delay):
    process = start(args, env)
    time.sleep(delay)
    if process.poll() is not None:
        return None
    window = main_window(env)
    x, y = int(window["X"]) + STOP_OFFSET[0], int(window["Y"]) + STOP_OFFSET[1]
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=env, check=True)
    began = time.perf_counter()
    subprocess.run(["xdotool", "click", "1"], env=env, check=True)
    clicked = time.perf_counter() - began
    process.wait()
    return clicked, time.perf_counter() - began


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dirsift", default=os.path.join(ROOT, "build/app/dirsift"))
    parser.add_argument("--data", default=os.path.join(ROOT, "bench/data/folders"))
    parser.add_argument("--no-click", action="store_true")
    args = parser.parse_args()
    env = dict(os.environ, DIRSIFT_CONFIG_DIR=tempfile.mkdtemp(prefix="dirsift-bench-"))
    env.pop("QT_QPA_PLATFORM", None)
    for delay in DELAYS:
        ended = by_signal(args, env, delay)
        print(f"SIGTERM {delay:.2f} s in: " +
              (ENDED_BEFORE if ended is None else f"ended {ended * 1000:.1f} ms later"))
    if args.no_click:
        return 0
    for delay in DELAYS:
        times = by_click(args, env, delay)
        if times is None:
            print(f"Stop clicked {delay:.2f} s in: {ENDED_BEFORE}")
            continue
        clicked, ended = times
        print(f"Stop clicked {delay:.2f} s in: ended {ended * 1000:.1f} ms after the click "
              f"command started (which took {clicked * 1000:.1f} ms)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
