#!/usr/bin/python3
"""Start-up time and peak memory of tarabon against a bare Qt window with
the same components, side by side (A B A B ...) on one Xvfb display
without a window manager. Prints medians and the ratios tarabon / bare.

Usage: bench/startup.py [BUILD_DIR] [RUNS]"""
import os
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))

from model.behaviour import Test  # noqa: E402
from model.display import Display  # noqa: E402
from model.facts import MAIN  # noqa: E402

BARE_CAPTION = "Bare Qt window"  # bench/startup/BareWindow.cpp's own


def main(argv):
    build = argv[1] if len(argv) > 1 else "build"
    runs = int(argv[2]) if len(argv) > 2 else 21
    clock = os.path.join(build, "bench", "startup-clock")
    programs = {"tarabon": (MAIN.caption, os.path.join(build, "ui", "tarabon")),
                "bare": (BARE_CAPTION, os.path.join(build, "bench", "bare-window"))}
    test = Test("startup", "linux", {})
    try:
        Display(test, "none")

        def once(name):
            caption, program = programs[name]
            out = subprocess.run([clock, caption, "300", program], capture_output=True, text=True, check=True)
            milliseconds, kib = out.stdout.split()
            return float(milliseconds), float(kib)

        # One run of each first, so that both start from a warm file cache.
        for name in programs:
            once(name)
        figures = {name: [] for name in programs}
        for _ in range(runs):
            for name in programs:
                figures[name].append(once(name))
    finally:
        test.end()
    time = {name: statistics.median(f[0] for f in figures[name]) for name in programs}
    memory = {name: statistics.median(f[1] for f in figures[name]) for name in programs}
    print(f"runs: {runs} each, alternating, Xvfb without a window manager")
    print(f"{'':24} {'tarabon':>12} {'bare':>12} {'ratio':>8}")
    print(f"{'start to window mapped':24} {time['tarabon']:9.1f} ms {time['bare']:9.1f} ms "
          f"{time['tarabon'] / time['bare']:8.3f}")
    print(f"{'peak resident memory':24} {memory['tarabon'] / 1024:9.1f} MB {memory['bare'] / 1024:9.1f} MB "
          f"{memory['tarabon'] / memory['bare']:8.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
