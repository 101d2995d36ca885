"""Wine for the Windows build's tests: a prefix made once for a build
(the fixture entry), and each test's own Wine session in it, started fresh
on the test's display and ended with the test (a session started without a
display would serve the next programs without one too)."""
import os
import pwd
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
    """A fresh prefix, ready, with no setting made: what a person who
    installs the programs into a new prefix has."""
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    environment(prefix)
    os.environ.pop("DISPLAY", None)
    os.environ.pop("WAYLAND_DISPLAY", None)
    # wineboot goes on in the background; the prefix is ready once its server ends.
    if subprocess.run(["wineboot", "-i"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        raise Failure("wineboot -i failed")
    subprocess.run(["wineserver", "-w"])


def probe(test, *question):
    """What Windows tells of a window or a program file (the setting
    probe=, tests/windows/probe/WindowProbe.cpp): its lines, or None when
    what was asked about is not there."""
    done = subprocess.run(["wine", test["probe"], *question], capture_output=True, timeout=60)
    if done.returncode != 0:
        return None
    return done.stdout.decode("utf-8").replace("\r\n", "\n").splitlines()


def windows_path(path):
    """A file's name as Windows programs in the prefix know it."""
    done = subprocess.run(["winepath", "-w", path], capture_output=True, text=True, timeout=60)
    if done.returncode != 0 or not done.stdout.strip():
        raise Failure(f"winepath does not know {path}")
    return done.stdout.strip()


def unix_path(path):
    """A Windows file name as this machine knows it, or "" where Wine
    cannot tell."""
    done = subprocess.run(["winepath", "-u", path], capture_output=True, text=True, timeout=60)
    return done.stdout.strip() if done.returncode == 0 else ""


def home(prefix):
    """The person's folder in the prefix (Wine names it for the user)."""
    return os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name)


def installed_products():
    """The system's list of installed programs, (product code, name) each
    (Wine's uninstaller writes in the console's code page, 866 for Russian)."""
    done = subprocess.run(["wine", "uninstaller", "--list"], capture_output=True, timeout=120)
    text = done.stdout.decode("cp866", "replace").replace("\r", "")
    return [tuple(line.split("|||", 1)) for line in text.splitlines() if "|||" in line]


def remove_installed(name):
    """Removes every installed program of that name: the prefix is shared,
    so a test that installs leaves it as it found it."""
    for code, listed in installed_products():
        if listed == name:
            subprocess.run(["wine", "msiexec", "/x", code, "/qn"], capture_output=True, timeout=120)


def launcher(test):
    return ("wine",) if test.under_wine else ()


def log_pixels(test, dpi):
    """The prefix's desktop at this many pixels per inch (LogPixels), set
    back to 96 when the test ends; the session is started again for it,
    without a display (the setting is the prefix's, not a window's)."""
    def set_to(value):
        quiet = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                               "REG_DWORD", "/d", str(value), "/f"], capture_output=True, env=quiet, timeout=120)
        end_server()
        if done.returncode != 0:
            raise Failure(f"setting LogPixels to {value}: exit code {done.returncode}")
    set_to(dpi)
    test.on_end(lambda: set_to(96))
