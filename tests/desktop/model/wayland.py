"""Wayland sessions for the program: a headless weston with Xwayland (as
GNOME and KDE Plasma give an X display beside the Wayland one), and a
weston nested in the test's Xvfb, which takes real input from xdotool
where the headless one takes none."""
import os
import re

from .waits import STARTING, Failure, wait_until


class Weston:
    def __init__(self, test, nested=False, config=None):
        self.test = test
        runtime = test.runtime()
        self.socket = f"tarabon-{os.getpid()}"
        command = ["weston", f"--socket={self.socket}", "--width=1280", "--height=1024", "--idle-time=0"]
        if nested:
            command += ["--backend=x11-backend.so", "--use-pixman"]
        else:
            os.environ.pop("DISPLAY", None)
            command += ["--backend=headless-backend.so", "--xwayland"]
        if config:
            path = test.path("weston.ini")
            with open(path, "w") as ini:
                ini.write(config)
            command.insert(1, f"--config={path}")
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            os.environ.pop(name, None)
        self.process = test.start(command, log="weston.log", show_log=True)
        path = os.path.join(runtime, self.socket)
        wait_until(lambda: os.path.exists(path), STARTING, "weston taking connections")
        self.x_display = None
        if not nested:
            found = wait_until(lambda: re.search(r"xserver listening on display (:\d+)", test.read_log("weston.log")),
                               STARTING, "weston's Xwayland")
            self.x_display = found.group(1)

    def check_alive(self):
        if self.process.poll() is not None:
            raise Failure(f"weston ended: {self.test.read_log('weston.log')[-400:]}")
