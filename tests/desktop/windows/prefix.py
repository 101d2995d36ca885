"""The Wine prefix the Windows build's tests share, made fresh: the
fixture the other Wine entries require (ctest runs it first, also for
ctest -R of one of them)."""
import os

from model import wine
from model.behaviour import behaviour
from model.waits import check


@behaviour(timeout=300)
def wine_prefix_made(t):
    for program in ("ui/tarabon.exe", "console/tarabon-console.exe"):
        path = os.path.join(t["build"], program)
        check(os.path.isfile(path), f"no {path}: build the Windows build first (cmake --build --preset windows)")
    wine.make_prefix(t["prefix"])
