"""Wine for the Windows build's tests: a prefix made once for a build
(the fixture entry), and each test's own Wine session in it, started fresh
on the test's display and ended with the test (a session started without a
display would serve the next programs without one too)."""
import os
import shutil
import subprocess

from .waits import Failure


def environment(prefix):
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all", LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8",
                      # No menu entries or file associations of Wine's in the real home.
                      WINEDLLOVERRIDES="winemenubuilder.exe=d")


def end_server():
    """Ends the prefix's Wine session and waits until it is gone."""
    subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL)


def session(test):
    """This test's Wine session in the build's prefix (the setting
    prefix=), ended before and after the test."""
    prefix = test["prefix"]
    if not os.path.isdir(prefix):
        raise Failure(f"no Wine prefix at {prefix}: the entry that makes it has not run")
    environment(prefix)
    end_server()
    test.on_end(end_server)


def make_prefix(prefix):
    """A fresh prefix, ready, with the one setting a person running the
    programs in Wine is told to make. Wine 8.0 takes Liberation Sans for
    "MS Sans Serif", and its text shaping then reads before its glyph
    buffer when the edit control draws some Cyrillic lines (д, е, ж or з at
    a line's start; the Help text); DejaVu Sans does not lead it there."""
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    environment(prefix)
    os.environ.pop("DISPLAY", None)
    os.environ.pop("WAYLAND_DISPLAY", None)
    # wineboot goes on in the background; the prefix is ready once its server ends.
    if subprocess.run(["wineboot", "-i"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        raise Failure("wineboot -i failed")
    subprocess.run(["wineserver", "-w"])
    done = subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", "MS Sans Serif",
                           "/t", "REG_SZ", "/d", "DejaVu Sans", "/f"], capture_output=True)
    if done.returncode != 0:
        raise Failure("the font replacement could not be set")
    subprocess.run(["wineserver", "-w"])


def launcher(test):
    return ("wine",) if test.under_wine else ()
