"""The Help window opens with its whole text in view, from its first row,
on the desktops people have: twice the pixels (Qt's scale factor, a
screen's own factor, Xft.dpi 192), the fractional factors, no window
manager, and i3 with 2-pixel borders and no title bar. Each case runs the
in-process Help tests (the setting ui_tests=) on a display of its own."""
import os
import re
import subprocess

from model.behaviour import behaviour
from model.display import Display
from model.waits import check

HELP_TESTS = "DialogsTest.HelpOpensAtItsFirstRowWithTheCaretInView:DialogsTest.TheHelpMemoTakesTheWindowsOuterSize"

# case: window manager, screen, environment, X resources
DESKTOPS = {
    "QtScaleFactor2": ("openbox", "2560x2048x24", {"QT_SCALE_FACTOR": "2"}, None),
    "ScreenScaleFactor2": ("openbox", "2560x2048x24", {"QT_SCREEN_SCALE_FACTORS": "2"}, None),
    "XftDpi192": ("openbox", "2560x2048x24", {}, "Xft.dpi: 192"),
    "QtScaleFactor1.25": ("openbox", "1600x1280x24", {"QT_SCALE_FACTOR": "1.25"}, None),
    "QtScaleFactor1.5": ("openbox", "1920x1536x24", {"QT_SCALE_FACTOR": "1.5"}, None),
    "NoWindowManagerAt2": ("none", "2560x2048x24", {"QT_SCALE_FACTOR": "2"}, None),
    "NoWindowManager": ("none", "1280x1024x24", {}, None),
    "ThinFramesAt2": ("i3-pixel", "2560x2048x24", {"QT_SCALE_FACTOR": "2"}, None),
    "ThinFrames": ("i3-pixel", "1280x1024x24", {}, None),
}
# In process under a window manager, the tests wait for the window manager
# to activate the modal Help, which a busy machine delays past their waits:
# they run alone.
@behaviour(cases=DESKTOPS, serial=True)
def help_opens_whole_from_its_first_row(t):
    window_manager, screen, environment, resources = DESKTOPS[t.case]
    desktop = Display(t, window_manager, screen)
    if resources:
        desktop.set_resources(resources)
    done = subprocess.run([t["ui_tests"], f"--gtest_filter={HELP_TESTS}", "--gtest_brief=1"],
                          env=dict(os.environ, QT_QPA_PLATFORM="xcb", **environment), capture_output=True, text=True)
    print(done.stdout + done.stderr)
    check(done.returncode == 0, f"the Help tests under {t.case}: exit code {done.returncode}")
    # A filter that names a test no longer there would pass by running none.
    ran = re.search(r"\[  PASSED  \] (\d+) test", done.stdout)
    check(ran and int(ran.group(1)) == len(HELP_TESTS.split(":")),
          f"the Help tests under {t.case} did not all run: {HELP_TESTS}")
