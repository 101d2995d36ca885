"""The real program as a desktop meets it, under Xvfb and openbox: the
toolkit's own options change nothing, the window icon at several sizes,
dialogs at the main window's corner + 20 even near the screen's edge; the
ending signal obeyed at once under a flood of typed keys, before the
window is there, and once however often it comes; no session bus started
and left behind, none asked that is not the person's or that keeps silent;
one line and exit 1 for a display or a platform plugin that fails."""
import os
import re
import signal
import socket
import subprocess
import threading
import time

from model import desktop_session, display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, DIALOG_OFFSET, HELP, MAIN_CORNER
from model.program import Program, environment
from model.waits import BOUND, Skip, check, check_equal, wait_until

# The second SIGTERM is the program's; a sanitizer build's leak scan at
# exit, under a backlog of keys, is not.
NO_LEAK_SCAN = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}


@behaviour
def the_toolkits_own_options_change_nothing(t):
    app = desktop_session(t, args=("-qwindowtitle", "ЧУЖОЙ", "-reverse", "-style", "windows"))
    check_equal(display.frame_corner(app.main), MAIN_CORNER, "the main window's corner with stray options")
    check(not display.run("xdotool", "search", "--name", "ЧУЖОЙ", check_code=False).strip(),
          "-qwindowtitle changed a caption")


@behaviour
def the_window_carries_its_icon_at_several_sizes(t):
    """For a desktop that draws a large one."""
    app = desktop_session(t)
    sizes = sorted({int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)",
                                                  display.run("xprop", "-id", str(app.main), "_NET_WM_ICON"))})
    check_equal(sizes, [16, 24, 32, 48, 64, 128], "the sizes of the main window's icon")


@behaviour
def near_the_screens_corner_the_dialogs_still_open_at_the_corner_plus_20(t):
    """Partly off the screen, where the window manager would push them back."""
    app = desktop_session(t)
    x, y = display.frame_corner(app.main)
    moved = display.drag_frame(app.main, (x + 900, y + 780))
    check(moved[0] > 1100 and moved[1] > 900, f"the drag left the main window at {moved}")
    for dialog in (ABOUT, HELP):
        window = app.open(dialog)
        check_equal(display.wait_corner_settled(window), display.plus(moved, DIALOG_OFFSET),
                    f"{dialog.caption.strip()}'s corner near the screen's corner")
        display.wait_active(window)
        display.keys("alt+F4")
        display.wait_gone(dialog.caption)
        display.wait_active(app.main)
    app.end_by_signal("after the dialogs")


class Typist(threading.Thread):
    """Types one letter again and again through the X test extension, as
    fast as the X server takes it, counting the keys the server has taken."""

    def __init__(self):
        super().__init__(daemon=True)
        self.sent = 0
        self.stop = threading.Event()

    def run(self):
        while not self.stop.is_set():
            display.key_flood(1000)
            self.sent += 1000


@behaviour
def sigterm_ends_it_under_a_flood_of_typed_keys(t):
    """While the keys are still being worked through: the signal comes once
    the X server has taken 20,000 of them, and they go on coming."""
    Display(t)
    app = Program(t, t["tarabon"], env=environment(**NO_LEAK_SCAN))
    typist = Typist()
    typist.start()
    wait_until(lambda: typist.sent >= 20000, 60, "20,000 keys typed")
    try:
        app.end_by_signal("under a flood of typed keys")
    finally:
        typist.stop.set()
        typist.join()


@behaviour
def sigterm_ends_it_after_200000_key_events_at_once(t):
    """A stuck key, a runaway macro. How soon is a figure, printed, not a
    verdict: the exit's bound tells a hang."""
    Display(t)
    app = Program(t, t["tarabon"], env=environment(**NO_LEAK_SCAN))
    display.key_flood(200000)
    app.end_by_signal("after 200,000 key events")


@behaviour
def a_second_sigterm_while_it_ends_is_ignored(t):
    """Exit code 0, not death by the signal, however soon after the first
    the second comes: the gaps are the cases."""
    Display(t)
    for gap in (0, 0.02, 0.05, 0.1, 0.2):
        app = Program(t, t["tarabon"])
        app.send(signal.SIGTERM)
        time.sleep(gap)
        try:
            app.send(signal.SIGTERM)
        except ProcessLookupError:
            pass
        app.expect_exit(0, f"after two SIGTERMs {gap} s apart")


@behaviour
def without_a_session_bus_named_none_is_started_or_left_behind(t):
    """What this run could leave is looked for where it would be: a bus that
    an autolaunch starts names itself on this display (libdbus waits for
    it to, before the program goes on), and writes its address under the
    home folder, here one of this test's own."""
    Display(t)
    home, tmp = t.path("home"), t.path("tmp")
    os.makedirs(home)
    os.makedirs(tmp)
    app = Program(t, t["tarabon"], env=environment(DBUS_SESSION_BUS_ADDRESS=None, HOME=home, TMPDIR=tmp))
    app.say("Привет")
    app.choose("Выход")
    app.expect_exit(0, "without a session bus")
    user = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
    machine = ""
    for path in ("/var/lib/dbus/machine-id", "/etc/machine-id"):
        if os.path.exists(path):
            machine = open(path).read().strip()
            break
    check_equal(display.selection_owner(f"_DBUS_SESSION_BUS_SELECTION_{user}_{machine}"), 0,
                "the owner of a session bus on this display after the run")
    left = [os.path.join(d, f) for folder in (home, tmp) for d, _, files in os.walk(folder) for f in files + _
            if "dbus" in f.lower()]
    check_equal(left, [], "bus files after the run")


class MuteBus(threading.Thread):
    """A session bus that accepts and never answers (a frozen bus daemon),
    counting who connected."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(16)
        self.connections = 0

    def run(self):
        while True:
            connection, _ = self.server.accept()
            self.connections += 1
            threading.Thread(target=lambda c=connection: all(iter(lambda: c.recv(4096), b"")), daemon=True).start()


@behaviour
def a_session_bus_that_keeps_silent_neither_holds_it_up_nor_keeps_it_from_ending(t):
    """SIGTERM ends it before its window is there (once it has reached for
    the bus) as after; it says once that the bus does not answer, and
    answers says. The times are printed."""
    Display(t)
    bus = MuteBus(t.path("bus"))
    bus.start()
    without = environment(DBUS_SESSION_BUS_ADDRESS=None)
    early = Program(t, t["tarabon"], env=without, log="early.log", wait_main=False)
    wait_until(lambda: bus.connections >= 1, BOUND, "the program reaching for the bus")
    early.end_by_signal("while the bus keeps silent")

    app = Program(t, t["tarabon"], env=without)
    wait_until(lambda: "the session bus does not answer" in t.read_log("app.log"), BOUND, "word of the silent bus")
    app.say("Привет")
    app.expect_transcript(phrases.exchange("Привет", "ПРИВЕТ"), "a say beside the silent bus")
    app.end_by_signal("beside a silent bus")


@behaviour(only="linux")
def another_users_bus_is_not_asked(t):
    """A runtime folder that is another user's: its bus is not this
    session's. (Run as root, which can hand the folder to another user.)"""
    if os.getuid() != 0:
        raise Skip("not root: no folder can be given to another user")
    Display(t)
    foreign = t.path("foreign")
    os.makedirs(foreign)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(os.path.join(foreign, "bus"))
    server.listen(1)
    t.on_end(server.close)
    subprocess.run(["chown", "-R", "nobody", foreign], check=True)
    app = Program(t, t["tarabon"], env=environment(DBUS_SESSION_BUS_ADDRESS=None, XDG_RUNTIME_DIR=foreign))
    app.end_by_signal("beside another user's bus")
    check("session bus" not in t.read_log("app.log"), f"another user's bus was asked: {t.read_log('app.log')}")


def one_line(command, env):
    done = subprocess.run(command, env=env, capture_output=True, text=True)
    return done.returncode, done.stderr


@behaviour
def a_platform_plugin_that_cannot_load_is_named_in_one_line(t):
    """Here a library it needs is broken: one line naming the library, exit
    1; Qt's own messages too on request (QT_DEBUG_PLUGINS=1)."""
    Display(t)
    broken = t.path("broken")
    os.makedirs(broken)
    library = os.path.join(broken, "libQt6XcbQpa.so.6")
    with open(library, "w") as fake:
        fake.write("not a library\n")
    code, message = one_line([t["tarabon"]], environment(LD_LIBRARY_PATH=broken))
    check_equal(code, 1, "the exit code with a broken platform plugin")
    check_equal(len(message.splitlines()), 1, f"lines written with a broken platform plugin ({message!r})")
    check(message.startswith(f"tarabon: cannot load Qt's platform plugin \"xcb\": {library}: "),
          f"the message with a broken platform plugin: {message!r}")
    _, message = one_line([t["tarabon"]], environment(LD_LIBRARY_PATH=broken, QT_DEBUG_PLUGINS="1"))
    check("libQt6XcbQpa.so.6" in message and len(message.splitlines()) > 1,
          f"QT_DEBUG_PLUGINS=1 kept Qt's messages back: {message!r}")


@behaviour
def without_a_display_it_says_so_in_one_line(t):
    cases = (
        (dict(DISPLAY=None, WAYLAND_DISPLAY=None),
         "tarabon: cannot open a display (DISPLAY and WAYLAND_DISPLAY are unset)"),
        (dict(DISPLAY=":199", WAYLAND_DISPLAY=None), "tarabon: cannot open the display :199"),
    )
    for changes, expected in cases:
        code, message = one_line([t["tarabon"]], environment(XDG_RUNTIME_DIR=t.runtime(), **changes))
        check_equal((code, message), (1, expected + "\n"), f"the exit code and message with {changes}")
