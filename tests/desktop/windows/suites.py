"""The Windows build's GoogleTest programs under Wine, each suite one
entry: a Wine start costs a second or more, and a start for each of their
cases would cost more than it shows. The engine's tests and the console's
conversion of a console's letters need no display; the windows' layer's
promises run on Xvfb with openbox, with real input (SendInput) in a live
message loop, the same source as on the Qt inside; its DPI tests again at
144 pixels per inch. Settings: build=, prefix=."""
import os
import re
import subprocess

from model import wine
from model.behaviour import behaviour
from model.display import Display
from model.waits import check


def suite(t, program, *arguments, env=None):
    path = os.path.join(t["build"], program)
    done = subprocess.run(["wine", path, "--gtest_brief=1", *arguments], capture_output=True, text=True,
                          env=dict(os.environ, **(env or {})), timeout=600)
    print(done.stdout[-4000:] + done.stderr[-2000:])
    check(done.returncode == 0, f"{program} under Wine: exit code {done.returncode}")
    ran = re.search(r"\[  PASSED  \] (\d+) test", done.stdout)
    check(ran and int(ran.group(1)) > 0, f"{program} under Wine ran no test")


@behaviour(timeout=600)
def the_engines_tests_pass_under_wine(t):
    wine.session(t)
    suite(t, "tests/windows/engine_tests.exe")


@behaviour(timeout=600)
def the_consoles_letter_conversion_tests_pass_under_wine(t):
    wine.session(t)
    suite(t, "tests/windows/console_text_tests.exe")


@behaviour(timeout=600)
def the_windows_layers_promises_hold_under_wine(t):
    wine.session(t)
    Display(t)
    suite(t, "tests/windows/forms_tests.exe")


@behaviour(timeout=600)
def the_windows_layers_dpi_tests_pass_at_144(t):
    wine.session(t)
    wine.log_pixels(t, 144)
    Display(t)
    suite(t, "tests/windows/forms_tests.exe", "--gtest_filter=*Dpi*", env={"TARABON_TEST_DPI": "144"})
