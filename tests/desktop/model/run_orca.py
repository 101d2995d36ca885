#!/usr/bin/python3
"""Runs Orca, the screen reader, as a test needs it. Same arguments as orca.

Two things differ from /usr/bin/orca itself, and only these:
- its debug log (--debug-file) is written line by line, so that a test can
  read what was spoken while the session goes on (Orca's own file is
  buffered and loses its tail when Orca is stopped);
- it neither kills nor gives way to other Orcas of the same user: this one
  lives on a session bus and a display of its own, and a person's own screen
  reader, or another test run, must not be touched (Orca's --replace would
  kill them all, and without it Orca refuses to start beside them).
"""
import sys

ORCA = "/usr/bin/orca"

log = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--debug-file=")), None)
main = {"__name__": "orca_under_test", "__file__": ORCA}
with open(ORCA, encoding="utf-8") as source:
    exec(compile(source.read(), ORCA, "exec"), main)


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == log:
        return open(file, mode, 1, encoding="utf-8", errors="replace")
    return open(file, mode, *args, **kwargs)


main["open"] = open_line_buffered
main["otherOrcas"] = lambda: []
main["setProcessName"] = lambda name: None
sys.argv = [ORCA] + sys.argv[1:]
sys.exit(main["main"]())
