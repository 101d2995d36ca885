"""tarabon.exe on a desktop at 150 % (144 pixels per inch, the Wine
prefix's LogPixels, set back to 96 at the end): the windows' client areas
half as large again as designed, a say answered, About at the main
window's corner + 30 (the design's 20, scaled). With the setting
shots=FOLDER, the main window is photographed (windows-150.png).
Settings: tarabon=, prefix=."""
import os

from model import display, phrases, wine
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, ABOUT_CLIENT, DIALOG_OFFSET, MAIN_CLIENT_WIDTH
from model.program import Program
from model.waits import check_equal

SCALE = 1.5


def scaled(pixels):
    """At 150 %, rounded half away from zero."""
    return int(pixels * SCALE + 0.5)


@behaviour(timeout=600)
def at_150_percent_the_windows_are_half_as_large_again_and_about_opens_at_the_corner_plus_30(t):
    wine.session(t)
    wine.log_pixels(t, 144)
    Display(t)
    app = Program(t, t["tarabon"], launcher=("wine",))
    check_equal(display.client_size(app.main)[0], scaled(MAIN_CLIENT_WIDTH), "the main window's client width at 144")
    app.say("Привет!")
    app.expect_transcript(phrases.exchange("Привет!", "ПРИВЕТ"), "a say at 144")
    corner = display.frame_corner(app.main)
    shots = t.get("shots") or os.environ.get("TARABON_SHOTS")
    if shots:
        width, height = display.client_size(app.main)
        t.display.screenshot(os.path.join(shots, "windows-150.png"),
                             f"{width + 40}x{height + 80}+{corner[0] - 20}+{corner[1] - 20}")
    about = app.open(ABOUT)
    check_equal(display.client_size(about), (scaled(ABOUT_CLIENT[0]), scaled(ABOUT_CLIENT[1])),
                "About's client area at 144")
    check_equal(display.wait_corner_settled(about), display.plus(corner, scaled(DIALOG_OFFSET)),
                "About's corner at 144")
    display.wait_active(about)
    display.keys("Return")
    display.wait_gone(ABOUT.caption)
    display.wait_active(app.main)
    display.keys("alt+F4")
    app.expect_exit(0, "at 144")
