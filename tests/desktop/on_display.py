#!/usr/bin/python3
"""Runs a command (an in-process test program) on an X display of its own
with a window manager, for what the offscreen platform fakes: window
frames, and so the sizes that follow from them. Its exit code is the
command's. A GoogleTest program's --gtest_filter must name tests that
are there, each of its patterns: a renamed test must not leave the run
passing with nothing run.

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


def unmatched_patterns(command):
    """The patterns of a --gtest_filter in the command that name no test
    of the program."""
    for argument in command[1:]:
        if argument.startswith("--gtest_filter="):
            patterns = argument.split("=", 1)[1].split(":")
            break
    else:
        return []
    missing = []
    for pattern in patterns:
        listed = subprocess.run([command[0], "--gtest_list_tests", f"--gtest_filter={pattern}"], capture_output=True,
                                text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        if not any(line.startswith("  ") for line in listed.stdout.splitlines()):
            missing.append(pattern)
    return missing


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--wm", default="openbox")
    parser.add_argument("--screen", default="1280x1024x24")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args(argv)
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")
    missing = unmatched_patterns(command)
    if missing:
        print(f"on_display.py: --gtest_filter names no test for {', '.join(missing)}", file=sys.stderr)
        return 1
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
