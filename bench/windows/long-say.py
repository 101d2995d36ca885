#!/usr/bin/python3
"""Prints what a long say costs in the Windows program under Wine, in a
fresh prefix on Xvfb with openbox: the program's own part and the whole
say, by the line's length.

Usage: bench/windows/long-say.py BUILD_DIR (a Windows build)"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "desktop"))

from model import wine  # noqa: E402
from model.behaviour import Test  # noqa: E402
from model.display import Display  # noqa: E402


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench = os.path.join(argv[1], "bench", "windows", "long-say-bench.exe")
    if not os.path.isfile(bench):
        print(f"long-say.py: no {bench}; build the Windows build first", file=sys.stderr)
        return 2
    test = Test("long-say", "wine", {})
    try:
        prefix = os.path.join(test.runtime(), "prefix")
        wine.make_prefix(prefix)
        test.settings["prefix"] = prefix
        wine.session(test)
        Display(test)
        return subprocess.run(["wine", bench]).returncode
    finally:
        test.end()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
