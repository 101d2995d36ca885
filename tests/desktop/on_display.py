#!/usr/bin/python3
"""Runs a command (an in-process test program) on an X display of its own
with a window manager, for what the offscreen platform fakes: window
frames, and so the sizes that follow from them. Its exit code is the
command's.

Usage: on_display.py [--wm NAME] [--screen WxHxD] -- COMMAND [ARGUMENTS...]"""
import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from model.behaviour import Test  # noqa: E402
from model.display import Display  # noqa: E402
from model.waits import Failure  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--wm", default="openbox")
    parser.add_argument("--screen", default="1280x1024x24")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args(argv)
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")
    test = Test("on_display", "linux", {})
    try:
        Display(test, options.wm, options.screen)
        return subprocess.run(command, env=dict(os.environ, QT_QPA_PLATFORM="xcb")).returncode
    except Failure as failure:
        print(f"on_display.py: {failure}", file=sys.stderr)
        return 1
    finally:
        test.end()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
