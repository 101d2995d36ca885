"""The real program where Qt scales its windows and where no window manager
helps it: on two monitors of one X screen, the second at twice the scale
(QT_SCREEN_SCALE_FACTORS="1;2", as Plasma on X writes it), the main window
dragged onto the second keeps the design's size at that scale and its
dialogs open at its corner + 20 there; at 1.5 Help opens at +20 at the scale
every showing; with no window manager Alt+F4 closes Help and About and the
main window, as their close boxes would. With the setting shots=FOLDER
(or TARABON_SHOTS=FOLDER), the two monitors' screenshot is taken for the
documentation."""
import os
import re
import subprocess

from model import display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, DIALOG_OFFSET, HELP, MAIN_CLIENT_WIDTH
from model.program import Program, environment
from model.waits import check, check_equal, wait_until

# Two monitors side by side on one X screen: 1280 pixels wide at scale 1,
# then 1920 at scale 2.
SCREEN = "3200x1080x24"
MONITORS = (("A", "1280/340x1080/290+0+0"), ("B", "1920/510x1080/290+1280+0"))
ON_THE_SECOND = (1500, 300)


def normal_hints(window):
    """The fixed size the window manager is told: (minimum, maximum)."""
    hints = display.run("xprop", "-id", str(window), "WM_NORMAL_HINTS")
    sizes = [tuple(int(v) for v in re.search(rf"{kind} size: (\d+) by (\d+)", hints).groups())
             for kind in ("minimum", "maximum")]
    return tuple(sizes)


def dialog_corner(app, dialog, look=None):
    """Where the dialog opens; `look` is called while it is open."""
    window = app.open(dialog)
    corner = display.wait_corner_settled(window)
    if look:
        look()
    display.keys("alt+F4")
    display.wait_gone(dialog.caption)
    return corner


def two_monitors(t):
    shown = Display(t, "openbox", SCREEN)
    for name, geometry in MONITORS:
        display.run("xrandr", "--setmonitor", name, geometry, "screen" if name == "A" else "none")
    return shown


@behaviour
def on_a_second_monitor_at_twice_the_scale_the_window_is_whole_and_the_dialogs_at_plus_20(t):
    shown = two_monitors(t)
    app = Program(t, t["tarabon"], env=environment(QT_SCREEN_SCALE_FACTORS="1;2"))
    width, height = display.client_size(app.main)
    check_equal(width, MAIN_CLIENT_WIDTH, "the main window's client width on the first monitor")
    display.run("xdotool", "windowmove", str(app.main), *map(str, ON_THE_SECOND))
    twice = (2 * width, 2 * height)
    wait_until(lambda: display.client_size(app.main) == twice, 10, f"the main window at {twice} on the second")
    check_equal(normal_hints(app.main), (twice, twice), "the fixed size the window manager is told")
    corner = display.wait_corner_settled(app.main)
    check_equal(corner, ON_THE_SECOND, "the main window's corner, kept as it grew")
    folder = t.get("shots") or os.environ.get("TARABON_SHOTS")
    # The main window with Help over it, from the first monitor's right part.
    look = (lambda: shown.screenshot(os.path.join(folder, "two-monitors.png"), "1900x780+1000+290")) if folder else None
    for dialog in (HELP, ABOUT):
        check_equal(dialog_corner(app, dialog, look if dialog is HELP else None),
                    display.plus(corner, 2 * DIALOG_OFFSET), f"{dialog.caption.strip()}'s corner on the second monitor")
    # Back on the first, the design's size at scale 1 again.
    display.run("xdotool", "windowmove", str(app.main), "200", "150")
    wait_until(lambda: display.client_size(app.main) == (width, height), 10, "the main window back at scale 1")
    check_equal(normal_hints(app.main), ((width, height), (width, height)), "the fixed size back at scale 1")


@behaviour
def at_one_and_a_half_help_opens_at_plus_20_every_showing(t):
    Display(t, "openbox", "1920x1536x24")
    app = Program(t, t["tarabon"], env=environment(QT_SCALE_FACTOR="1.5"))
    corner = display.wait_corner_settled(app.main)
    wanted = display.plus(corner, 3 * DIALOG_OFFSET // 2)
    for showing in ("first", "second", "third"):
        check_equal(dialog_corner(app, HELP), wanted, f"Help's corner, {showing} showing")
        display.wait_active(app.main)
    check_equal(dialog_corner(app, ABOUT), wanted, "About's corner")


@behaviour
def without_a_window_manager_alt_f4_closes_the_dialogs_and_ends_the_program(t):
    Display(t, "none")
    app = Program(t, t["tarabon"])
    for dialog in (HELP, ABOUT):
        app.open(dialog)
        display.keys("alt+F4")
        display.wait_gone(dialog.caption)
        check(app.alive(), f"the program ended with {dialog.caption.strip()}")
    app.say("Привет")
    app.expect_transcript(phrases.exchange("Привет", "ПРИВЕТ"), "a say after both dialogs closed by Alt+F4")
    display.keys("alt+F4")
    app.expect_exit(0, "after Alt+F4 on the main window")


@behaviour
def the_window_tests_on_two_monitors_of_two_scales(t):
    """The in-process tests of placement (ui_tests), the main window moved
    by the program onto each monitor: its controls inside it, its dialogs at
    its corner + 20, each showing."""
    two_monitors(t)
    done = subprocess.run([t["ui_tests"], "--gtest_filter=DialogsTest.OnEvery*", "--gtest_brief=1"],
                          env=environment(QT_SCREEN_SCALE_FACTORS="1;2", QT_QPA_PLATFORM="xcb"),
                          capture_output=True, text=True, timeout=120)
    check(done.returncode == 0 and "[  SKIPPED ]" not in done.stdout,
          f"ui_tests on two monitors: exit code {done.returncode}\n{done.stdout[-3000:]}{done.stderr[-1000:]}")
