"""An X display of a test's own, and what a person does on it.

Display() starts Xvfb on a number it picks itself (-displayfd), so any
number of tests run side by side, with the Russian layout first and a
window manager (windowmanagers.py); it sets DISPLAY and a private runtime
folder for this process and everything it starts, and ends with the test.
The rest of this module acts on whatever display DISPLAY names: keys and
typing (xdotool), windows found by their caption, their corners and sizes
(xwininfo, xprop), clicks on the frame, the clipboard (xclip)."""
import ctypes
import os
import re
import select
import shutil
import subprocess
import tempfile

from . import windowmanagers
from .waits import BOUND, STARTING, Failure, check, settled, wait_until


def run(*command, check_code=True, **kwargs):
    """A helper tool's standard output, as text."""
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if check_code and done.returncode != 0:
        raise Failure(f"{' '.join(command)}: exit code {done.returncode}: {done.stderr.strip()}")
    return done.stdout


class Display:
    """Xvfb with a window manager ("none" for none), for this process."""

    def __init__(self, test, window_manager="openbox", screen="1280x1024x24"):
        self.test = test
        test.display = self
        self.runtime = test.runtime()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        os.environ.pop("QT_QPA_PLATFORM", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        readable, writable = os.pipe()
        self.xvfb = test.start(["Xvfb", "-displayfd", str(writable), "-screen", "0", screen, "-noreset",
                                "-nolisten", "tcp"], pass_fds=(writable,), log="xvfb.log")
        os.close(writable)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([readable], [], [], STARTING)
            chunk = os.read(readable, 16) if ready else b""
            if not chunk:
                raise Failure(f"Xvfb did not start: {test.read_log('xvfb.log')}")
            number += chunk
        os.close(readable)
        self.name = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.name
        # Cyrillic first, so that typed Russian and Alt with a Russian letter
        # are what a person on a Russian layout sends. Set before the window
        # manager starts: a keymap change while it starts loses map requests.
        run("setxkbmap", "-layout", "ru,us")
        self.window_manager = window_manager
        windowmanagers.start(test, window_manager)

    def set_resources(self, resources):
        run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources)

    def screenshot(self, path, crop=None):
        run("import", "-window", "root", *(["-crop", crop] if crop else []), path)


# --- input

def keys(*names, delay=40):
    run("xdotool", "key", "--delay", str(delay), *names)


def type_text(text, delay=30):
    """Typed as a person types: xdotool garbles Cyrillic at shorter delays."""
    if text:
        run("xdotool", "type", "--delay", str(delay), text)


def menu(item):
    """A menu item chosen from the keyboard: Alt with the menu's letter,
    then the item's."""
    from .facts import item_keys
    keys(*item_keys(item))


def pointer_to(x, y):
    run("xdotool", "mousemove", str(x), str(y))


def click(x, y, button=1):
    run("xdotool", "mousemove", str(x), str(y), "click", str(button))


# --- windows

def pattern(caption):
    """xdotool takes a title as a regular expression."""
    return "^" + re.escape(caption) + "$"


def find_windows(caption, pid=None):
    found = run("xdotool", "search", "--all" if pid else "--any", "--onlyvisible",
                *(["--pid", str(pid)] if pid else []), "--name", pattern(caption), check_code=False)
    return [int(w) for w in found.split()]


def wait_window(caption, seconds=BOUND, pid=None):
    """The id of a shown window with exactly this caption."""
    return wait_until(lambda: (find_windows(caption, pid) or [None])[0], seconds,
                      f"the window «{caption.strip()}»")


def wait_gone(caption, seconds=BOUND):
    wait_until(lambda: not find_windows(caption), seconds, f"«{caption.strip()}» closed")


def shown(caption):
    return bool(find_windows(caption))


def window_info(window):
    return run("xwininfo", "-id", str(window))


def _field(info, name):
    return int(re.search(rf"{re.escape(name)}:\s+(-?\d+)", info).group(1))


def client_corner(window):
    info = window_info(window)
    return (_field(info, "Absolute upper-left X"), _field(info, "Absolute upper-left Y"))


def client_size(window):
    info = window_info(window)
    return (_field(info, "Width"), _field(info, "Height"))


def frame_extents(window):
    """The frame's widths (left, right, top, bottom), or None when the
    window manager names none."""
    found = re.search(r"= (.*)", run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check_code=False))
    return tuple(int(v) for v in found.group(1).split(",")) if found else None


def frame_corner(window):
    """The outer frame's corner: the client's true corner (xwininfo) less the
    frame's left and top widths; where the window manager names no widths
    (i3, or none at all), the corner of the window's ancestor that sits on
    the root window."""
    extents = frame_extents(window)
    if extents:
        x, y = client_corner(window)
        return (x - extents[0], y - extents[2])
    root = re.search(r"Window id: (0x[0-9a-f]+)", run("xwininfo", "-root")).group(1)
    current = hex(window)
    while True:
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", run("xwininfo", "-children", "-id", current)).group(1)
        if parent == root:
            return client_corner(int(current, 16))
        current = parent


def plus(corner, offset):
    return (corner[0] + offset, corner[1] + offset)


def wm_state(window):
    found = re.search(r"window state: (\w+)", run("xprop", "-id", str(window), "WM_STATE", check_code=False))
    return found.group(1) if found else None


def property_value(window, name):
    found = re.search(r"= (.*)", run("xprop", "-id", str(window), name, check_code=False))
    return found.group(1) if found else None


def active_window():
    found = re.search(r"# (0x[0-9a-f]+)", run("xprop", "-root", "_NET_ACTIVE_WINDOW", check_code=False))
    return int(found.group(1), 16) if found else None


def wait_active(window, seconds=BOUND):
    """Waits until the window manager has made this window the active one:
    from then on typed keys reach it."""
    wait_until(lambda: active_window() == window, seconds, f"window {window:#x} active")


def wait_corner_settled(window, seconds=BOUND):
    """The frame's corner once the window manager has stopped moving it."""
    return settled(lambda: frame_corner(window), 0.3, seconds, f"window {window:#x}'s place")


def click_close_box(window):
    """The close box, at the right end of the title bar (openbox's)."""
    x, y = frame_corner(window)
    width, _ = client_size(window)
    extents = frame_extents(window) or (0, 0, 0, 0)
    click(x + width + extents[1] - 8, y + 10)


def ask_to_close(window):
    """Asks a window to close as a window manager does for its close box
    (_NET_CLOSE_WINDOW through wmctrl where one runs)."""
    run("wmctrl", "-i", "-c", hex(window))


def hold_and_move(start, steps, pace=0.05):
    """Presses the first button at `start`, moves by each (dx, dy) of
    `steps` and lets go: a drag by hand. The pace between moves is the
    hand's, so that the window manager sees a motion, not a jump; it waits
    for nothing."""
    run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    wait_until(pointer_grabbed, 5, "the window manager taking the pointer for the drag")
    for dx, dy in steps:
        run("xdotool", "sleep", str(pace), "mousemove_relative", "--", str(dx), str(dy))
    run("xdotool", "mouseup", "1")


def drag_frame(window, to, by=(100, 10), steps=10):
    """Drags the window by its title bar until its corner is near `to`;
    returns the corner once the window manager has settled it."""
    x, y = frame_corner(window)
    start = (x + by[0], y + by[1])
    dx, dy = (to[0] - x) // steps, (to[1] - y) // steps
    hold_and_move(start, [(dx, dy)] * steps)
    return wait_corner_settled(window)


_x11 = None


def _xlib():
    global _x11
    if _x11 is None:
        _x11 = ctypes.CDLL("libX11.so.6")
        _x11.XOpenDisplay.restype = ctypes.c_void_p
        _x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _x11.XDefaultRootWindow.restype = ctypes.c_ulong
        _x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        _x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        _x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        _x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        _x11.XInternAtom.restype = ctypes.c_ulong
        _x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _x11.XGetSelectionOwner.restype = ctypes.c_ulong
    return _x11


def pointer_grabbed():
    """Whether another client holds the pointer (a window manager moving a
    window): our own grab is then refused."""
    x = _xlib()
    display = x.XOpenDisplay(None)
    check(display, "cannot open the X display")
    try:
        status = x.XGrabPointer(display, x.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
        if status == 0:
            x.XUngrabPointer(display, 0)
        return status == 1  # AlreadyGrabbed
    finally:
        x.XCloseDisplay(display)


def selection_owner(name):
    """The window that owns the named selection, or 0."""
    x = _xlib()
    display = x.XOpenDisplay(None)
    check(display, "cannot open the X display")
    try:
        return x.XGetSelectionOwner(display, x.XInternAtom(display, name.encode(), 0))
    finally:
        x.XCloseDisplay(display)


def key_flood(count):
    """COUNT key events (presses and releases of one letter) to the focused
    window at once, through the X test extension, as fast as the X server
    takes them: the backlog a stuck key or a runaway macro leaves."""
    x, xtest = _xlib(), ctypes.CDLL("libXtst.so.6")
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x.XOpenDisplay(None)
    check(display, "cannot open the X display")
    key = x.XKeysymToKeycode(display, 0x61)  # a
    for i in range(count // 2):
        xtest.XTestFakeKeyEvent(display, key, 1, 0)
        xtest.XTestFakeKeyEvent(display, key, 0, 0)
        if i % 5000 == 0:
            x.XFlush(display)
    x.XSync(display, 0)
    x.XCloseDisplay(display)


# --- the clipboard

NOTHING_COPIED = "(nothing was copied)"


def clipboard():
    return run("xclip", "-o", "-selection", "clipboard", check_code=False)


def set_clipboard(text):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def copied_by(*key_names, seconds=5):
    """What the keys copy: the clipboard is given a marker first, and read
    back once it holds something else (copying an empty text copies
    nothing: then the marker comes back, after the bound)."""
    set_clipboard(NOTHING_COPIED)
    keys(*key_names)
    try:
        return wait_until(lambda: (lambda text: text if text != NOTHING_COPIED else None)(clipboard()),
                          seconds, "the copy")
    except Failure:
        return NOTHING_COPIED


def have(tool):
    return shutil.which(tool) is not None


def temporary_folder(parent=None):
    return tempfile.mkdtemp(dir=parent)


def send_delete_window(window):
    """Asks an X window to close as a window manager does for its close box
    (WM_DELETE_WINDOW), where no window manager of the X kind runs."""
    x = _xlib()

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    check(display, "cannot open the X display")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XFlush(display)
    x.XCloseDisplay(display)
