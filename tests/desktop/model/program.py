"""The window program started as a person starts it, and what a person
does with it: its main window awaited, says typed, the transcript read
back through the clipboard, the dialogs opened from the menu, its ending
and exit code. On Linux directly; under Wine with the launcher "wine";
on Wayland with the environment the caller sets."""
import os
import signal
import subprocess
import time

from . import display
from .facts import ABOUT, HELP, MAIN, OPENS
from .waits import BOUND, STARTING, Failure, check, wait_until

# Wine's first start of a program in a prefix can take most of a minute;
# valgrind's start takes longer still on a busy machine.
START_SECONDS = {"linux": BOUND, "wine": STARTING}


class Program:
    def __init__(self, test, path, *args, launcher=(), env=None, log="app.log", wait_main=True, seconds=None,
                 active=True):
        self.test = test
        self.command = [*launcher, path, *args]
        self.process = test.start(self.command, log=log, env=env, show_log=True)
        self.pid = self.process.pid
        self.main = None
        if wait_main:
            self.wait_main(seconds or START_SECONDS[test.platform], active)

    def wait_main(self, seconds=BOUND, active=True):
        """Waits for the main window and, where a window manager runs, for
        it to be active: from then on keys reach it."""
        self.main = display.wait_window(MAIN.caption, seconds)
        desktop = getattr(self.test, "display", None)
        if active and desktop is not None and desktop.window_manager != "none":
            display.wait_active(self.main, seconds)
        return self.main

    # --- ending

    def alive(self):
        return self.process.poll() is None

    def exit_code(self, seconds=BOUND):
        """The exit code once the program has ended by itself, within the bound."""
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {seconds:g} s") from None

    def expect_exit(self, code, what, seconds=BOUND):
        got = self.exit_code(seconds)
        check(got == code, f"exit code {what}: {got}, not {code}")

    def send(self, number):
        self.process.send_signal(number)

    def end_by_signal(self, what, number=signal.SIGTERM, seconds=BOUND):
        """Sends the signal and expects exit code 0; prints how soon it ended
        (a hang is the bound's to tell)."""
        started = time.monotonic()
        self.send(number)
        self.expect_exit(0, f"after {signal.Signals(number).name} {what}", seconds)
        print(f"{signal.Signals(number).name} {what}: {(time.monotonic() - started) * 1000:.0f} ms")

    # --- a person's acts

    def say(self, text):
        """Types a line into the input line and presses Enter."""
        display.type_text(text)
        display.keys("Return")

    def transcript(self):
        """The transcript's text, as the person would copy it: Tab twice
        from the input line, select all, copy, and Tab back to the input
        line; read while the program runs."""
        text = display.copied_by("Tab", "Tab", "ctrl+a", "ctrl+c")
        display.keys("Tab")
        return text

    def expect_transcript(self, expected, what, last_lines=0, seconds=BOUND):
        """Reads the transcript again until it is `expected` (its last
        lines, when given; or until expected(text) holds, when it is a
        function): a slow machine may still be working through the keys
        typed. Returns the text."""
        seen = []

        def matches():
            text = self.transcript()
            if last_lines:
                text = "\n".join(text.rstrip("\n").split("\n")[-last_lines:])
            seen[:] = [text]
            return expected(text) if callable(expected) else text == expected

        try:
            wait_until(matches, seconds, what, every=0.3)
        except Failure:
            wanted = "" if callable(expected) else f"expected {expected!r}, "
            raise Failure(f"{what}: {wanted}got {seen[0] if seen else None!r}") from None
        return seen[0]

    def open(self, dialog, seconds=BOUND):
        """Opens Help or About from the menu by its keys; its window id."""
        display.menu(OPENS[dialog])
        return display.wait_window(dialog.caption, seconds)

    def choose(self, item):
        display.menu(item)


def dialogs():
    return (HELP, ABOUT)


def environment(**changes):
    """The process's environment with these set (None: removed)."""
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env
