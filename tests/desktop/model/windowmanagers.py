"""The window managers people run, each started on the test's display and
waited for until it manages windows:
  openbox   openbox with its default theme
  none      no window manager at all
  i3        i3, the main window tiled (i3 floats a window of fixed size
            and dialogs unless told otherwise: a rule tells it)
  i3-float  i3 with every window floating
  i3-pixel  i3 with 2-pixel borders and no title bars
  kwin      kwin_x11 with the Breeze decoration
  metacity  metacity
  xfwm4     xfwm4 with its settings service"""
import os
import re
import subprocess

from .facts import MAIN
from .waits import STARTING, Failure, settled, wait_until

NAMES = ("openbox", "none", "i3", "i3-float", "i3-pixel", "kwin", "metacity", "xfwm4")


def _root_property(name):
    return subprocess.run(["xprop", "-root", name], capture_output=True, text=True).stdout


def _named():
    """The window manager has taken the screen once it names itself
    through _NET_SUPPORTING_WM_CHECK."""
    found = re.search(r"# (0x[0-9a-f]+)", _root_property("_NET_SUPPORTING_WM_CHECK"))
    if not found:
        return False
    named = subprocess.run(["xprop", "-id", found.group(1), "_NET_WM_NAME"], capture_output=True, text=True)
    return "=" in named.stdout


def _settled_root():
    """The root window's properties once the window manager has stopped
    setting them: windows mapped while it still starts up are lost."""
    settled(lambda: subprocess.run(["xprop", "-root"], capture_output=True, text=True).stdout, 0.5, STARTING,
            "the window manager starting")


def _session_bus(test):
    """kwin_x11 and xfwm4 read their settings over a session bus: each gets
    one of its own, which ends with the test. The program keeps the bus the
    test gives it (none)."""
    launched = subprocess.run(["dbus-launch", "--sh-syntax"], capture_output=True, text=True, check=True).stdout
    address = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", launched).group(1)
    pid = int(re.search(r"DBUS_SESSION_BUS_PID=(\d+)", launched).group(1))
    test.on_end(lambda: _kill(pid))
    return dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)


def _kill(pid):
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass


def _i3_config(test, name):
    path = os.path.join(test.runtime(), "i3.config")
    lines = ["# i3 config file (v4)", "font pango:DejaVu Sans 8"]
    if name == "i3-float":
        lines.append('for_window [class=".*"] floating enable')
    else:
        caption = re.sub(r"([][\\.*^$?+(){}|])", r"\\\1", MAIN.caption)
        lines.append(f'for_window [title="^{caption}$"] floating disable')
    if name == "i3-pixel":
        lines += ["default_border pixel 2", "default_floating_border pixel 2"]
    with open(path, "w", encoding="utf-8") as config:
        config.write("\n".join(lines) + "\n")
    return path


def start(test, name):
    if name == "none":
        return
    if name == "openbox":
        test.start(["openbox"], log="openbox.log")
        wait_until(lambda: "=" in _root_property("_OB_THEME"), STARTING, "openbox starting")
        _settled_root()
    elif name.startswith("i3"):
        test.start(["i3", "-c", _i3_config(test, name)], log="i3.log")
        wait_until(lambda: '"' in _root_property("I3_SOCKET_PATH"), STARTING, "i3 starting")
        _settled_root()
    elif name == "kwin":
        env = dict(_session_bus(test), QT_QPA_PLATFORM="xcb", KDE_FULL_SESSION="true")
        test.start(["kwin_x11", "--replace"], env=env, log="kwin.log")
        wait_until(_named, STARTING, "kwin_x11 starting")
        _settled_root()
    elif name == "metacity":
        test.start(["metacity", "--replace"], log="metacity.log")
        wait_until(_named, STARTING, "metacity starting")
        _settled_root()
    elif name == "xfwm4":
        env = _session_bus(test)
        test.start(["/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"], env=env, log="xfconfd.log")
        wait_until(lambda: subprocess.run(["dbus-send", "--print-reply", "--dest=org.freedesktop.DBus",
                                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                           "string:org.xfce.Xfconf"], env=env, capture_output=True,
                                          text=True).stdout.rstrip().endswith("true"),
                   STARTING, "xfconfd on its bus")
        test.start(["xfwm4", "--replace"], env=env, log="xfwm4.log")
        wait_until(_named, STARTING, "xfwm4 starting")
        _settled_root()
    else:
        raise Failure(f"no such window manager: {name}")
