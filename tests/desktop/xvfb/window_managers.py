"""The real program under the window managers people run: where the
dialogs open (the main window's corner + 20, near the screen's edge too, as
far as each window manager allows it), the frame's functions the program
asks for, a modal dialog that the window manager minimises coming back,
and (under openbox) a dialog the person drags as soon as it opens staying
where it was dragged. Each case is one window manager."""
import time

from model import desktop_session, display
from model.behaviour import behaviour
from model.facts import ABOUT, DIALOG_OFFSET, HELP, MAIN_CORNER
from model.waits import BOUND, check, check_equal, settled, wait_until

WINDOW_MANAGERS = ("openbox", "kwin", "metacity", "xfwm4", "i3", "i3-float")
# Those where the main window floats, and so can be dragged (i3 tiles it).
FLOATING = ("openbox", "kwin", "metacity", "xfwm4", "i3-float")
SCREEN = (1280, 1024)


def plus20(app):
    return display.plus(display.frame_corner(app.main), DIALOG_OFFSET)


def open_dialog(app, dialog):
    """The dialog's window once the window manager has placed it."""
    window = app.open(dialog)
    display.wait_corner_settled(window)
    return window


def close_dialog(app, dialog, window):
    display.ask_to_close(window)
    display.wait_gone(dialog.caption)


@behaviour(cases=WINDOW_MANAGERS)
def the_dialogs_open_at_the_main_windows_corner_plus_20(t):
    app = desktop_session(t, t.case)
    if t.case == "i3":
        # Tiled as it maps: the dialogs follow the tile, not the corner asked for.
        check_equal(display.frame_corner(app.main), (0, 0), "the main window's tile under i3")
    else:
        check_equal(display.frame_corner(app.main), MAIN_CORNER, f"the main window's corner under {t.case}")
    for dialog in (HELP, ABOUT):
        window = open_dialog(app, dialog)
        check_equal(display.frame_corner(window), plus20(app), f"{dialog.caption.strip()}'s corner under {t.case}")
        close_dialog(app, dialog, window)
    app.end_by_signal(f"under {t.case}")


@behaviour(cases=WINDOW_MANAGERS)
def the_frames_offer_to_move_and_close_and_the_main_window_to_minimise(t):
    """Neither to resize nor to maximise. With the setting shots=FOLDER,
    About under each window manager is photographed."""
    app = desktop_session(t, t.case)
    about = open_dialog(app, ABOUT)
    check_equal(display.property_value(app.main, "_MOTIF_WM_HINTS"), "0x3, 0x2c, 0x3a, 0x0, 0x0",
                "the main window's hints")
    check_equal(display.property_value(about, "_MOTIF_WM_HINTS"), "0x3, 0x24, 0xa, 0x0, 0x0", "About's hints")
    if t.get("shots"):
        x, y = display.frame_corner(about)
        t.display.screenshot(f"{t['shots']}/about-{t.case}.png", f"230x230+{x - 10}+{y - 10}")


@behaviour(cases=WINDOW_MANAGERS)
def a_modal_dialog_minimised_by_the_window_manager_comes_back(t):
    """Some offer it whatever the hints say: the dialog and the window under
    it come back, and keys reach the dialog."""
    app = desktop_session(t, t.case)
    about = open_dialog(app, ABOUT)
    display.run("xdotool", "windowminimize", str(about))
    for window, name in ((about, "About"), (app.main, "the main window")):
        wait_until(lambda: display.wm_state(window) == "Normal", BOUND, f"{name} back from minimised under {t.case}")
    display.wait_active(about)
    display.keys("Return")
    display.wait_gone(ABOUT.caption)


def on_screen(window):
    x, y = display.frame_corner(window)
    width, height = display.client_size(window)
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


@behaviour(cases=FLOATING)
def near_the_screens_corner_the_dialogs_open_as_the_window_manager_allows(t):
    """Partly off the screen at the main window's corner + 20, except where
    the window manager forbids that: metacity puts them wholly on it."""
    app = desktop_session(t, t.case)
    moved = display.drag_frame(app.main, (1000, 850), by=(150, 8))
    check(moved[0] > 800 and moved[1] > 700, f"the drag left the main window at {moved} under {t.case}")
    for dialog in (HELP, ABOUT):
        window = open_dialog(app, dialog)
        if t.case == "metacity":
            check(on_screen(window), f"{dialog.caption.strip()} at {display.frame_corner(window)}, not on the "
                                     "screen, under metacity")
        else:
            check_equal(display.frame_corner(window), display.plus(moved, DIALOG_OFFSET),
                        f"{dialog.caption.strip()}'s corner near the screen's corner under {t.case}")
        close_dialog(app, dialog, window)


@behaviour
def a_dialog_dragged_as_it_opens_stays_where_it_was_dragged(t):
    """Under openbox, Help opened partly off the screen and dragged by the
    person within its first second. That nothing moves it back afterwards
    can only be watched for a while: 1.5 s."""
    app = desktop_session(t)
    display.drag_frame(app.main, (1100, 900), by=(150, 8))
    window = app.open(HELP)
    corner = display.frame_corner(window)
    check_equal(corner, plus20(app), "Help as it opened")
    # Its title bar, left of its buttons, dragged to 300,300.
    steps = [((300 - corner[0]) // 10, (300 - corner[1]) // 10)] * 10
    display.hold_and_move((corner[0] + 60, corner[1] + 8), steps, pace=0.02)
    dragged = display.wait_corner_settled(window)
    check(abs(dragged[0] - 300) <= 10 and abs(dragged[1] - 300) <= 10, f"the drag left Help at {dragged}")
    time.sleep(1.5)
    check_equal(settled(lambda: display.frame_corner(window), 0.3, 5, "Help's place"), dragged,
                "Help dragged as it opened, a second and a half later")
