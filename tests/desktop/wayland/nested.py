"""The real program on a Wayland compositor that leaves the window's frame
to the program (weston), clicked as a person clicks: a weston nested in
Xvfb takes real input from xdotool, where the headless one takes none. The
form's caption bar has no maximise button; a click where Qt's own bar has
one changes nothing; the menu and the keys answer; the program ends with
exit code 0. The active window's bar is in the selection's colour, an
inactive one's grey, and each window has the fixed frame's border. The
windows are found on the screen by their caption bars' colours."""
import hashlib
import os
import subprocess
import time

from model import display
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, ABOUT_CLIENT, MAIN_CLIENT_WIDTH, OPENS, item_keys
from model.program import Program, environment
from model.wayland import Weston
from model.waits import BOUND, check, check_equal, settled, wait_until

# The colours of the form's caption bar: the default palette's selection
# for the active window, its mid tone for the others.
ACTIVE = "srgb(48,140,198)"
INACTIVE = "srgb(184,184,184)"
# The border around the window, 3 pixels left of the bar and above it: its
# outer edge the palette's shadow, then the light edge and the buttons' face.
SHADOW = "srgb(118,118,118)"
FACE = "srgb(239,239,239)"
# Where Qt's own caption bar has its maximise button: 49 to 31 pixels from
# the right, 6 to 24 from the top.
MAXIMISE = (40, 13)
# No panel: its clock would change the screen between two looks. No
# on-screen keyboard either, which weston shows for a text field.
CONFIG = "[shell]\npanel-position=none\n[input-method]\npath=\n"


def look(t, name):
    """The screen, with the pointer out of the way."""
    point_at(1270, 1010)
    path = t.path(f"{name}.png")
    display.run("import", "-window", "root", path)
    return path


def still(t, name):
    """A look once the screen has stopped changing."""
    def digest():
        with open(look(t, name), "rb") as shot:
            return hashlib.sha1(shot.read()).hexdigest()
    settled(digest, 0.5, BOUND, "the nested compositor's screen")
    return t.path(f"{name}.png")


def point_at(x, y):
    """weston's X11 output takes a pointer that moves a little before it
    stops: the pointer comes from just beside the place, at a hand's pace."""
    display.pointer_to(x - 3, y - 3)
    time.sleep(0.1)
    display.pointer_to(x, y)
    time.sleep(0.4)


def click_at(x, y):
    """Pressed, held a moment, let go, as a hand clicks. (Pressed on a
    caption bar, it starts a move that the compositor ends at the release.)"""
    point_at(x, y)
    display.run("xdotool", "mousedown", "1")
    time.sleep(0.2)
    display.run("xdotool", "mouseup", "1")


def caption_bar(path, width, colour=ACTIVE):
    """The corner (x, y) of the form's caption bar of this width and colour,
    or None."""
    found = subprocess.run(["convert", path, "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque",
                            colour, "-define", "connected-components:verbose=true", "-connected-components", "4",
                            "null:"], capture_output=True, text=True).stdout
    for line in found.splitlines():
        fields = line.split()
        if len(fields) > 2 and ("255,255,255" in fields[-1] or "white" in fields[-1]):
            w, rest = fields[1].split("x", 1)
            h, x, y = rest.replace("+", " ").split()
            if int(w) == width and int(h) >= 20:
                return (int(x), int(y))
    return None


def wait_bar(t, width, what, seconds=20, colour=ACTIVE):
    return wait_until(lambda: caption_bar(look(t, "look"), width, colour), seconds, what)


def pixel(path, x, y):
    return display.run("convert", path, "-format", f"%[pixel:p{{{x},{y}}}]", "info:").strip()


def check_border(path, bar, what):
    """The frame's border beside the bar whose corner is `bar`."""
    x, y = bar
    check_equal(pixel(path, x - 3, y + 10), SHADOW, f"{what}: the border's outer edge at the left")
    check_equal(pixel(path, x + 10, y - 3), SHADOW, f"{what}: the border's outer edge at the top")
    check_equal(pixel(path, x - 1, y + 10), FACE, f"{what}: the border's face")


def session(t):
    Display(t, "none")
    weston = Weston(t, nested=True, config=CONFIG)
    still(t, "weston")
    # Qt's Wayland platform leaves libwayland's objects to the process's
    # end; a sanitizer build would count them as the program's leaks.
    app = Program(t, t["tarabon"], wait_main=False,
                  env=environment(DISPLAY=None, WAYLAND_DISPLAY=weston.socket,
                                  ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"))
    main = wait_bar(t, MAIN_CLIENT_WIDTH, "the main window's caption bar, active")
    shot = still(t, "main")
    check_border(shot, main, "the main window")
    if t.get("shots"):
        display.run("convert", shot, "-crop", f"540x380+{main[0] - 10}+{main[1] - 10}",
                    os.path.join(t["shots"], "wayland-active.png"))
    return app, main


def open_about(t, app, main):
    """About from the menu bar: Alt+С, then О once the menu is shown, as on
    the X desktops. It is the active window then; the main window's bar
    turns grey."""
    before = still(t, "before-menu")
    with open(before, "rb") as shot:
        unchanged = shot.read()
    menu, letter = item_keys(OPENS[ABOUT])
    display.keys(menu)
    wait_until(lambda: open(look(t, "menu"), "rb").read() != unchanged, BOUND, "the menu shown")
    display.keys(letter)
    about = wait_bar(t, ABOUT_CLIENT[0], "About's caption bar, active")
    shot = still(t, "about")
    check_border(shot, about, "About")
    check_equal(caption_bar(shot, MAIN_CLIENT_WIDTH, INACTIVE), main, "the main window's bar, inactive under About")
    if t.get("shots"):
        display.run("convert", shot, "-crop", f"190x210+{about[0] - 15}+{about[1] - 15}",
                    os.path.join(t["shots"], "wayland-about.png"))
        display.run("convert", shot, "-crop", f"560x400+{main[0] - 10}+{main[1] - 10}",
                    os.path.join(t["shots"], "wayland-inactive.png"))
    return about


# A still screen is how these know the compositor has drawn what came of a
# key or a click; a busy machine can hold the drawing back for longer than
# that stillness lasts: they run alone.
@behaviour(serial=True)
def a_click_where_qts_maximise_button_would_be_changes_nothing_in_about(t):
    """Once, such a click ended the program. After it, Enter still closes
    About: the keys reach it after the click on its bar."""
    app, main = session(t)
    about = open_about(t, app, main)
    click_at(about[0] + ABOUT_CLIENT[0] - MAXIMISE[0], about[1] + MAXIMISE[1])
    check_equal(caption_bar(still(t, "after"), ABOUT_CLIENT[0]), about,
                "About after a click where Qt's maximise button would be")
    check(app.alive(), "the program ended after a click where Qt's maximise button would be")
    display.keys("Return")
    wait_until(lambda: caption_bar(look(t, "closed"), ABOUT_CLIENT[0]) is None, BOUND, "About closed by Enter")
    wait_bar(t, MAIN_CLIENT_WIDTH, "the main window's bar, active again once About closed")
    app.end_by_signal("after About")


@behaviour(serial=True)
def a_click_where_qts_maximise_button_would_be_changes_nothing_in_the_main_window(t):
    app, main = session(t)
    click_at(main[0] + MAIN_CLIENT_WIDTH - MAXIMISE[0], main[1] + MAXIMISE[1])
    # (There the form's own bar has its minimise button: what is left to
    # see is that the program goes on.)
    still(t, "after")
    check(app.alive(), "the program ended after a click where Qt's maximise button would be on the main window")
    app.end_by_signal("after the click")
