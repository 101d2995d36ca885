"""A terminal for the console program: a tmux session of the test's own
(its own server socket), its screen read back, keys sent, and the exit
code of what runs in it. The pane stays once the command ends
(remain-on-exit), so the screen can still be read."""
import os
import subprocess

from .waits import BOUND, Failure, wait_until


class Terminal:
    def __init__(self, test, command, width=80, height=20, env=None):
        self.test = test
        self.socket = test.path(f"tmux-{len(os.listdir(test.runtime()))}")
        config = test.path("tmux.conf")
        with open(config, "w") as conf:
            conf.write("set -g remain-on-exit on\n")
        environment = " ".join(f"{k}='{v}'" for k, v in (env or {}).items())
        shell = f"env {environment} {command}" if env else command
        # The shell writes the command's exit code (tmux's own pane status
        # is not always there once the pane is dead).
        self.status = f"{self.socket}.status"
        shell = f"{shell}; echo $? > '{self.status}'"
        self.tmux("-f", config, "new-session", "-d", "-s", "t", "-x", str(width), "-y", str(height), shell)
        test.on_end(self.end)

    def tmux(self, *arguments, text=None):
        done = subprocess.run(["tmux", "-u", "-S", self.socket, *arguments], input=text, capture_output=True,
                              text=True)
        if done.returncode != 0:
            raise Failure(f"tmux {arguments[0]}: {done.stderr.strip()}")
        return done.stdout

    def end(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def screen(self):
        """The screen's lines (capture-pane drops trailing blanks)."""
        return self.tmux("capture-pane", "-p", "-t", "t").split("\n")

    def keys(self, *names):
        """Keys by tmux's names (Enter, Left, C-a, ...)."""
        self.tmux("send-keys", "-t", "t", *names)

    def type(self, text):
        """Text sent as it is, escape sequences included."""
        self.tmux("send-keys", "-t", "t", "-l", text)

    def paste(self, text):
        """Pasted as a terminal pastes, with bracketed paste's marks."""
        self.tmux("load-buffer", "-", text=text)
        self.tmux("paste-buffer", "-p", "-t", "t")

    def count(self, line):
        return sum(1 for shown in self.screen() if shown == line)

    def shows(self, text):
        return any(text in shown for shown in self.screen())

    def wait_line(self, line, times=1, seconds=BOUND):
        """Waits until the screen shows this whole line, at least `times`
        times."""
        self._wait(lambda: self.count(line) >= times, f"the screen showing {times} times the line [{line}]", seconds)

    def wait_exactly(self, line, times, seconds=BOUND):
        self._wait(lambda: self.count(line) == times, f"the screen showing exactly {times} times [{line}]", seconds)

    def wait_text(self, text, seconds=BOUND):
        self._wait(lambda: self.shows(text), f"the screen showing [{text}]", seconds)

    def _wait(self, condition, what, seconds):
        try:
            wait_until(condition, seconds, what)
        except Failure as failure:
            raise Failure(f"{failure}; the screen:\n" + "\n".join(f"  | {s}" for s in self.screen())) from None

    def exit_code(self, seconds=BOUND):
        """The exit code of the command once it has ended."""
        def written():
            with open(self.status) as status:
                return status.read().strip()
        return int(wait_until(written, seconds, "the program in the terminal ending"))


def _send_hex(self, data):
    """Bytes sent as they are, one key each."""
    self.tmux("send-keys", "-t", "t", "-H", *(f"{b:02x}" for b in data))


def _paste_raw(self, data):
    """Pasted as a terminal pastes, with bracketed paste's marks, the bytes
    as they are (no LF made CR)."""
    self.tmux("load-buffer", "-", text=data)
    self.tmux("paste-buffer", "-p", "-r", "-t", "t")


Terminal.send_bytes = _send_hex
Terminal.paste_raw = _paste_raw
